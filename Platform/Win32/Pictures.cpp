/*
 * Loads bitmaps from the program's own resources and reads their corner pixel through a temporary
 * memory DC.
 */
#include "Pictures.h"

HBITMAP LoadPicture(const wchar_t* name, int width, int height) {
    return static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_BITMAP, width,
                                           height, LR_CREATEDIBSECTION));
}

COLORREF BottomLeftColour(HBITMAP bitmap) {
    BITMAP size{};
    GetObjectW(bitmap, sizeof size, &size);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    // Rows count from the top here: in a bitmap 16 rows high the bottom one is 15.
    const COLORREF colour = GetPixel(dc, 0, size.bmHeight - 1);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return colour;
}
