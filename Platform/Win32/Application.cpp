#include "Platform/Application.h"

#include "DialogKeys.h"
#include "Files/CommandLine.h"
#include "Files/Wide.h"
#include "FormWindow.h"
#include "ModalOwner.h"
#include "Platform/Exception.h"
#include "Platform/Forms.h"
#include "Platform/ParamStr.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

namespace {

// COM on the thread of the windows, for the task bar, from before the application object is
// made until after it is gone.
class ComApartment {
  public:
    ComApartment() : started(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (started)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    const bool started;
};

// Keyboard input for a form goes through IsDialogMessage, which gives it the dialog keys: Tab,
// Enter, mnemonics; after a key the default frame is put right again.
void HandleMessage(MSG& message) {
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    if (IsFormWindow(root) && IsDialogMessageW(root, &message)) {
        if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST)
            UpdateDefaultFrame(root);
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

} // namespace

// The command line is the program's alone: Windows has no options of its own in it.
int RunProgram(int&, char**, const std::function<int()>& entry) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const ComApartment com;
    SetParams(CommandLineArguments());
    TApplication application;
    return entry();
}

// The window class of each form carries the application icon MAINICON already.
void TApplication::Initialize() {}

void TApplication::Run() {
    if (terminated || !mainForm)
        return;
    mainForm->Show();
    running = true;
    MSG message;
    while (!terminated && GetMessageW(&message, nullptr, 0, 0) > 0)
        HandleMessage(message);
    running = false;
}

// The quit message that Terminate posts ends the loop of Run, which sees terminated set.
void TApplication::ProcessMessages() {
    MSG message;
    while (!terminated && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            return;
        HandleMessage(message);
    }
}

void TApplication::Terminate() {
    terminated = true;
    if (running)
        PostQuitMessage(0);
}

void TApplication::ShowException(const Exception& exception) {
    MessageBoxW(ModalOwner(), Wide(exception.Message()).c_str(), Wide(title).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
