#include "Platform/MessageDlg.h"

#include "Platform/Application.h"

#include <QApplication>
#include <QMessageBox>

int MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons, int) {
    QMessageBox box(type == mtError ? QMessageBox::Critical : QMessageBox::Information,
                    QString::fromStdString(Application->Title()), QString::fromStdString(text),
                    buttons.Contains(mbOK) ? QMessageBox::Ok : QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}
