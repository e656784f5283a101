#include "Application.h"

#include "Exception.h"
#include "Forms.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>

#include <cerrno>
#include <cstdlib>

namespace {

TApplication& TheApplication() {
    static TApplication application;
    return application;
}

// Qt keeps these for the life of the application.
int argumentCount = 1;
char* arguments[] = {program_invocation_short_name, nullptr};

} // namespace

TApplication* const Application = &TheApplication();

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    Shutdown();
}

void TApplication::Shutdown() {
    DestroyComponents(); // the forms go before the window system
    application.reset();
}

void TApplication::Initialize() {
    // A window system already running (a test's) is used as it is.
    if (!QApplication::instance()) {
        application = std::make_unique<QApplication>(argumentCount, arguments);
        // Ends the application when the program ends, before Qt's own statics go, which were
        // made after this object's and so would be destroyed before it.
        std::atexit([] { Application->Shutdown(); });
    }
    if (QFile::exists(":/MAINICON.png"))
        QApplication::setWindowIcon(QIcon(":/MAINICON.png"));
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
    if (!mainForm)
        mainForm = form.get();
    InsertComponent(std::move(form));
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

void TApplication::ShowException(const Exception& exception) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title),
                    QString::fromStdString(exception.Message()), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TApplication::Dispatch(const TNotifyEvent& handler, TObject* sender) {
    try {
        handler(sender);
    } catch (const Exception& exception) {
        ShowException(exception);
    } catch (const std::exception& exception) {
        ShowException(Exception(exception.what()));
    } catch (...) {
        ShowException(Exception("An unexpected error occurred."));
    }
}
