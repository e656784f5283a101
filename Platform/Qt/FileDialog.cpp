#include "FileDialog.h"

#include <QDir>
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

bool RunFileDialog(QFileDialog& dialog, TOpenDialog& files) {
    // The descriptions name their patterns already ("Text files (*.txt)").
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!files.Title().empty())
        dialog.setWindowTitle(QString::fromStdString(files.Title()));
    dialog.setDirectory(files.InitialDir().empty()
                            ? QDir::current()
                            : QDir(QString::fromStdString(files.InitialDir())));
    QStringList filters;
    for (const TFilterEntry& entry : files.FilterEntries())
        filters << QtFilterEntry(entry);
    dialog.setNameFilters(filters);
    const int index = files.FilterIndex();
    if (index >= 1 && index <= filters.size())
        dialog.selectNameFilter(filters[index - 1]);
    dialog.selectFile(QString::fromStdString(files.FileName()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    files.SetFileName(
        QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath().toStdString());
    return true;
}
