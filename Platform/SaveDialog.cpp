#include "SaveDialog.h"

#include "LayoutValues.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// One filter entry as Qt takes it: the description as it stands, then the patterns in
// parentheses, which the dialog is told to hide. "*.*" lists every file, dotted or not.
QString QtFilterEntry(const QString& description, const QString& patterns) {
    QStringList names = patterns.split(';', Qt::SkipEmptyParts);
    for (QString& name : names)
        if (name.trimmed() == "*.*")
            name = "*";
    return description + "(" + names.join(' ') + ")";
}

QStringList QtFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        entries << QtFilterEntry(parts[i], parts[i + 1]);
    return entries;
}

} // namespace

TSaveDialog::TSaveDialog(TComponent* Owner) : TComponent(Owner) {}

bool TSaveDialog::Execute() {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The desktop's own dialog where the platform theme offers one, Qt's elsewhere.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.count(ofOverwritePrompt));
    dialog.setDirectory(QDir::current());
    const QStringList filters = QtFilters(filter);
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

void TSaveDialog::SetProperty(const std::string& property, const LayoutValue& value) {
    if (property != "Options")
        return TComponent::SetProperty(property, value);
    options.clear();
    for (const std::string& option : SetValue(property, value)) {
        if (option != "ofOverwritePrompt")
            BadValue(property, option);
        options.insert(ofOverwritePrompt);
    }
}
