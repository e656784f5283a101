#include "Drops.h"

#include "Files/Wide.h"
#include "Native.h"
#include "Platform/Forms.h"

#include <string>
#include <vector>

void TakeDrop(HDROP drop, TForm& form) {
    std::vector<std::string> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(Narrow(path));
    }
    DragFinish(drop);
    if (form.OnDropFiles() && !paths.empty())
        form.OnDropFiles()(&form, paths);
}

void TForm::AcceptDrops(bool accept) {
    DragAcceptFiles(Win32Window(*this), accept ? TRUE : FALSE);
}
