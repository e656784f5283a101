// Renders Mistrel's message box offscreen to the PNG file named on the command line, running
// the program in the current directory.
#include "Mistrel/Program.h"
#include "Platform/Application.h"
#include "Platform/ParamStr.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    return RunProgram(argc, argv, [&] {
        bool saved = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                saved = saved || box->grab().save(argv[1]);
                box->button(QMessageBox::Ok)->click();
            }
        });
        timer.start(50);
        SetParams({argv[0]}); // the PNG file is no folder for Mistrel to work in
        MistrelMain();
        return saved ? 0 : 1;
    });
}
