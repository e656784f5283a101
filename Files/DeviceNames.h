#pragma once

#include <string>
#include <string_view>

// Why no file can be made or read at path on Windows (7 to 10) because a file or folder name in
// it is one that Windows takes for a device: CON, PRN, AUX, NUL, COM0 to COM9 or LPT0 to LPT9
// (COM and LPT also with the digits ¹ ² ³), in any case, with any extension and any trailing
// dots or blanks ("aux.txt", "Com1 .csv", "nul..."). Such a name is refused on every system,
// so that a file made elsewhere for Windows users is caught too; the reason names the device
// and suggests another name. "" when Windows can have the path, and for "NUL" by itself, the
// null device, which a program may be asked to write to. The names of path are parted at '/'
// and '\'.
std::string WindowsDeviceInPath(std::string_view path);
