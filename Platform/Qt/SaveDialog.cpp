/*
 * Sets up a dialog that also takes new file names, then has RunFileDialog show it.
 */
#include "Platform/SaveDialog.h"
#include "FileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

bool TSaveDialog::Execute() {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !Options().count(ofOverwritePrompt));
    if (!RunFileDialog(dialog, *this))
        return false;
    // FileName() is by now the full path that RunFileDialog stored; a cancelled dialog leaves the
    // working directory alone.
    QDir::setCurrent(QFileInfo(QString::fromStdString(FileName())).absolutePath());
    return true;
}
