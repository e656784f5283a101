#include "Platform/SaveDialog.h"
#include "FileDialog.h"

#include <QApplication>

bool TSaveDialog::Execute() {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !Options().count(ofOverwritePrompt));
    return RunFileDialog(dialog, *this);
}
