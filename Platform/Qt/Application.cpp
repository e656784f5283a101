#include "Platform/Application.h"

#include "Platform/Exception.h"
#include "Platform/Forms.h"
#include "Platform/ParamStr.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>

int RunProgram(int& argc, char** argv, const std::function<int()>& entry) {
    // Declared in this order, the forms go with the application object before the window
    // system, and both before this function returns: nothing of Qt is left to static
    // destruction, whose order Qt's own lazily made statics would not survive.
    QApplication windowSystem(argc, argv);
    // The arguments as Qt leaves them, its own options taken out, byte for byte.
    SetParams(std::vector<std::string>(argv, argv + argc));
    TApplication application;
    return entry();
}

// The icon MAINICON at each size it was drawn at, so that the window manager and the task bar
// take the one that fits rather than scale one.
void TApplication::Initialize() {
    QIcon icon;
    for (const QFileInfo& size : QDir(":/MAINICON").entryInfoList(QDir::Files))
        icon.addFile(size.filePath());
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

void TApplication::Run() {
    if (terminated || !mainForm)
        return;
    mainForm->Show();
    running = true;
    QApplication::exec();
    running = false;
}

void TApplication::Terminate() {
    terminated = true;
    if (running)
        QApplication::quit();
}

void TApplication::ProcessMessages() {
    QApplication::processEvents();
}

void TApplication::ShowException(const Exception& exception) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title),
                    QString::fromStdString(exception.Message()), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Qt's xcb platform tries the session bus at start-up, and libdbus keeps a buffer of that
// connection to the end: a leak of the system library, not of ours, which builds with
// LeakSanitizer pass over however the programs are started, quietly.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
