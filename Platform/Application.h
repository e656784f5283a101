#pragma once

#include "Component.h"

#include <functional>
#include <memory>
#include <string>

class Exception;
class TForm;

// The application object: runs the program's windows and its message loop, and owns its
// forms, which it destroys when the program ends. RunProgram makes the one there is. Backend.h
// lists the members that each backend defines, RunProgram among them.
class TApplication : public TComponent {
  public:
    TApplication();
    ~TApplication() override;

    // Prepares the application: gives its windows the application icon.
    void Initialize();
    const std::string& Title() const { return title; }
    // The title names the program and titles its message boxes.
    void SetTitle(const std::string& text) { title = text; }

    // Constructs a form of class Form owned by the application and stores it in reference;
    // the first form created becomes the main form. The form is not shown.
    template <typename Form> void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>(this);
        reference = form.get();
        AddForm(std::move(form));
    }
    // The first form created; null before.
    TForm* MainForm() const { return mainForm; }
    // Shows the main form and runs the message loop until the main form is closed.
    void Run();
    // Marks the application as ending: the message loop ends, or does not start.
    void Terminate();
    // Handles the events that wait (repaints, input, moves of the window), then returns: what a
    // long job on the thread of the windows calls often, so that they stay alive meanwhile.
    void ProcessMessages();
    // Shows an exception's message in the standard error box: titled with the application
    // title, one OK button.
    void ShowException(const Exception& exception);
    // Runs an event handler. An exception that leaves it is shown in the standard error box
    // and goes no further, so the window stays usable.
    void Dispatch(const TNotifyEvent& handler, TObject* sender);

  private:
    void AddForm(std::unique_ptr<TForm> form);

    std::string title;
    TForm* mainForm = nullptr;
    bool terminated = false;
    bool running = false; // the message loop
};

// The application object of the running program; null outside RunProgram.
extern TApplication* Application;

// Runs one program: starts the window system with the program's command line (Qt's own options,
// such as -platform, take effect and are removed from it), keeps the rest for ParamStr, makes
// the application object and calls entry. When entry returns, the forms the application owns are
// destroyed, then the window system ends; all of it before RunProgram returns entry's result.
int RunProgram(int& argc, char** argv, const std::function<int()>& entry);
