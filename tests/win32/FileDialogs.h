#pragma once

// The controls of the common file dialog, open and save alike, as the tests read them in the
// program's own process.

#include "Files/Wide.h"

#include <windows.h>

#include <dlgs.h>
#include <string>
#include <vector>

// The file-name field and the filter list.
inline HWND NameField(HWND dialog) {
    return GetDlgItem(dialog, cmb13);
}
inline HWND FilterList(HWND dialog) {
    return GetDlgItem(dialog, cmb1);
}

inline std::vector<std::string> FilterEntries(HWND list) {
    std::vector<std::string> entries;
    const auto count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t entry[256] = L"";
        SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
        entries.push_back(Narrow(entry));
    }
    return entries;
}
