#include "FileDialog.h"

#include "Files/FullPath.h"
#include "Files/Wide.h"
#include "ModalOwner.h"
#include "Platform/Exception.h"

namespace {

// The filter as the dialog takes it: description and patterns (separated by semicolons), each
// ended by a null character, and one more at the end.
std::wstring DialogFilter(const std::vector<TFilterEntry>& entries) {
    // An entry "Text" with the patterns *.txt and *.log becomes: Text, null, *.txt;*.log, null,
    // and the closing null.
    std::wstring filter;
    for (const TFilterEntry& entry : entries) {
        filter += Wide(entry.description) + L'\0';
        for (std::size_t i = 0; i < entry.patterns.size(); ++i)
            filter += (i ? L";" : L"") + Wide(entry.patterns[i]);
        filter += L'\0';
    }
    return filter + L'\0';
}

} // namespace

bool RunFileDialog(TOpenDialog& files, BOOL(WINAPI* show)(LPOPENFILENAMEW), DWORD flags,
                   const std::string& what) {
    const std::wstring filterText = DialogFilter(files.FilterEntries());
    const std::wstring folder =
        Wide(files.InitialDir().empty() ? CurrentFolder() : files.InitialDir());
    const std::wstring title = Wide(files.Title());
    std::wstring chosenName = Wide(files.FileName());
    chosenName.resize(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = ModalOwner();
    dialog.lpstrFilter = filterText.c_str();
    dialog.nFilterIndex = static_cast<DWORD>(files.FilterIndex());
    dialog.lpstrFile = chosenName.data();
    dialog.nMaxFile = static_cast<DWORD>(chosenName.size());
    dialog.lpstrInitialDir = folder.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR | flags;
    if (!show(&dialog)) {
        if (const DWORD error = CommDlgExtendedError())
            throw Exception("The " + what + " could not be shown (error " + std::to_string(error) +
                            ").");
        return false;
    }
    files.SetFilterIndex(static_cast<int>(dialog.nFilterIndex));
    files.SetFileName(Narrow(chosenName.c_str()));
    return true;
}
