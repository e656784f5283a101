#pragma once

#include <string_view>

// Whether text, the start of a file, begins as a workbook of ours: a zip archive whose workbook
// part, among its first, names the sheet "Runs" and holds the name that marks our workbooks.
bool BeginsAsWorkbookOfOurs(std::string_view text);
