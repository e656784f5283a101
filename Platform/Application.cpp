#include "Application.h"

#include "Exception.h"
#include "Forms.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>

TApplication* Application = nullptr;

int RunProgram(int& argc, char** argv, const std::function<int()>& entry) {
    // Declared in this order, the forms go with the application object before the window
    // system, and both before this function returns: nothing of Qt is left to static
    // destruction, whose order Qt's own lazily made statics would not survive.
    QApplication windowSystem(argc, argv);
    TApplication application;
    return entry();
}

TApplication::TApplication() : TComponent(nullptr) {
    Application = this;
}

TApplication::~TApplication() {
    DestroyComponents();
    Application = nullptr;
}

void TApplication::Initialize() {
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
