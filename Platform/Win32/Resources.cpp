#include "Platform/Resources.h"

#include "Files/Wide.h"
#include "Platform/Exception.h"

#include <windows.h>

// An RCDATA resource of the program.
std::string LayoutResource(const std::string& name) {
    const HRSRC found = FindResourceW(nullptr, Wide(name).c_str(), RT_RCDATA);
    const HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    if (!loaded)
        throw Exception("Layout resource " + name + " not found.");
    // The length comes from the resource's size, as the data need not end in a null.
    return std::string(static_cast<const char*>(LockResource(loaded)),
                       SizeofResource(nullptr, found));
}
