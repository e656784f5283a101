/*
 * Runs a Qt file dialog for a TOpenDialog. RunFileDialog copies the title, folder, filters and
 * file name into the dialog and shows it; after acceptance it writes the filter index and the
 * absolute path back. A cancelled dialog leaves the TOpenDialog as it was.
 */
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
    // "Text (*.txt)" with the pattern *.txt becomes "Text (*.txt)(*.txt)"; the last parentheses
    // hold what Qt matches.
    return QString::fromStdString(entry.description) + "(" + names.join(' ') + ")";
}

} // namespace

int ChosenFilterIndex(const QFileDialog& dialog, const TOpenDialog& files) {
    const QString chosen = dialog.selectedNameFilter();
    const QStringList filters = dialog.nameFilters();
    const std::vector<TFilterEntry> entries = files.FilterEntries();
    // Filters and entries share their order, so i serves both. The selected filter is compared
    // with the full text and with the bare description, as the details are hidden; of equal
    // descriptions the first wins.
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (filters[i] == chosen ||
            (static_cast<std::size_t>(i) < entries.size() &&
             QString::fromStdString(entries[static_cast<std::size_t>(i)].description).trimmed() ==
                 chosen))
            return static_cast<int>(i) + 1;
    // Without a match the index stays as it was.
    return files.FilterIndex();
}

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
    // FilterIndex 2 selects filters[1]; an index out of range leaves the dialog's own selection.
    if (index >= 1 && index <= filters.size())
        dialog.selectNameFilter(filters[index - 1]);
    dialog.selectFile(QString::fromStdString(files.FileName()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    files.SetFilterIndex(ChosenFilterIndex(dialog, files));
    files.SetFileName(
        QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath().toStdString());
    return true;
}
