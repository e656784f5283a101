#pragma once

#include <windows.h>

// A bitmap resource of the program, stretched to width x height (0 keeps its own size); null
// when the program has none of that name.
HBITMAP LoadPicture(const wchar_t* name, int width, int height);
// The colour of a bitmap's bottom-left pixel, which its pictures show as transparent.
COLORREF BottomLeftColour(HBITMAP bitmap);
