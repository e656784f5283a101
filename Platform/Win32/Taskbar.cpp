#include "Platform/Forms.h"

#include "Native.h"

#include <shobjidl.h>

namespace {

// The task bar's interface to the buttons of windows, from the first progress shown until it
// is taken away; null where the task bar does not offer it.
ITaskbarList3* taskbar = nullptr;

} // namespace

// The progress shows as a bar in the window's button; a task bar without the interface (or a
// button not yet made) shows none, which the caption makes up for.
void TForm::ShowTaskbarProgress(std::int64_t done, std::int64_t all) {
    if (!taskbar && FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_ITaskbarList3, reinterpret_cast<void**>(&taskbar))))
        taskbar = nullptr;
    if (!taskbar)
        return;
    const HWND window = Win32Window(*this);
    taskbar->SetProgressState(window, TBPF_NORMAL);
    taskbar->SetProgressValue(window, static_cast<ULONGLONG>(done), static_cast<ULONGLONG>(all));
}

void TForm::HideTaskbarProgress() {
    if (!taskbar)
        return;
    taskbar->SetProgressState(Win32Window(*this), TBPF_NOPROGRESS);
    taskbar->Release();
    taskbar = nullptr;
}
