#include "Platform/Application.h"

#include "FormWindow.h"
#include "Platform/Exception.h"
#include "Platform/Forms.h"
#include "Platform/ParamStr.h"
#include "Wide.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

namespace {

// The program's command line as UTF-8, read in UTF-16 so that no name is lost to a code page.
std::vector<std::string> CommandLine() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> params;
    for (int index = 0; arguments && index < count; ++index)
        params.push_back(Narrow(arguments[index]));
    LocalFree(arguments);
    return params;
}

} // namespace

// The command line is the program's alone: Windows has no options of its own in it.
int RunProgram(int&, char**, const std::function<int()>& entry) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    SetParams(CommandLine());
    TApplication application;
    return entry();
}

// The window class of each form carries the application icon MAINICON already.
void TApplication::Initialize() {}

// Keyboard input for a form goes through IsDialogMessage, which gives it the dialog keys: Tab,
// Enter, mnemonics; after a key the default frame is put right again.
void TApplication::Run() {
    if (terminated || !mainForm)
        return;
    mainForm->Show();
    running = true;
    MSG message;
    while (!terminated && GetMessageW(&message, nullptr, 0, 0) > 0) {
        const HWND root = GetAncestor(message.hwnd, GA_ROOT);
        if (IsFormWindow(root) && IsDialogMessageW(root, &message)) {
            if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST)
                UpdateDefaultFrame(root);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    running = false;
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
