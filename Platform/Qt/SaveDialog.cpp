#include "Platform/SaveDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// One filter entry as Qt takes it: the description as it stands, then the patterns in
// parentheses, which the dialog is told to hide. "*.*" lists every file, dotted or not.
QString QtFilterEntry(const TFilterEntry& entry) {
    QStringList names;
    for (const std::string& pattern : entry.patterns)
        names << (QString::fromStdString(pattern).trimmed() == "*.*"
                      ? QString("*")
                      : QString::fromStdString(pattern));
    return QString::fromStdString(entry.description) + "(" + names.join(' ') + ")";
}

} // namespace

bool TSaveDialog::Execute() {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The desktop's own dialog where the platform theme offers one, Qt's elsewhere.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.count(ofOverwritePrompt));
    dialog.setDirectory(QDir::current());
    QStringList filters;
    for (const TFilterEntry& entry : FilterEntries())
        filters << QtFilterEntry(entry);
    dialog.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters[filterIndex - 1]);
    dialog.selectFile(QString::fromStdString(fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    fileName = chosen.absoluteFilePath().toStdString();
    QDir::setCurrent(chosen.absolutePath());
    return true;
}
