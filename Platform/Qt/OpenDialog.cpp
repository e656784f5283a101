/*
 * Sets up a dialog for one existing file and leaves settings, display and result to RunFileDialog.
 */
#include "Platform/OpenDialog.h"
#include "FileDialog.h"

#include <QApplication>

bool TOpenDialog::Execute() {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dialog, *this);
}
