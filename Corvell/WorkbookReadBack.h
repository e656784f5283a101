#pragma once

#include "ZipParts.h"

#include <cstdint>
#include <string>
#include <vector>

// Whether the zip archive of fileSize bytes that read reads is a workbook of ours: its workbook
// part names the sheet "Runs" and holds the name that marks our workbooks.
bool IsWorkbookOfOurs(const ReadAt& read, std::uint64_t fileSize);

// Why the workbook file at path is not whole, as the library may leave one when a write to its
// temporary files fails unsaid: a part that does not read back with its size and checksum, or
// one of the first sheets without its rows (rows[i] for sheet i + 1, its header row included);
// "" when it is whole.
std::string WorkbookFault(const std::string& path, const std::vector<std::int64_t>& rows);
