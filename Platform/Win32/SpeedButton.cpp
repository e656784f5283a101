#include "Platform/SpeedButton.h"

#include "Files/Wide.h"
#include "Native.h"
#include "Pictures.h"
#include "Platform/Application.h"
#include "Platform/Exception.h"

#include <windowsx.h>

#include <cmath>

namespace {

// Set on a speed button while the mouse is over it, which then shows its frame.
const wchar_t* const kHotProperty = L"Velmora.Hot";

// The coordinates are signed: with the mouse captured, a point left of or above the button is
// negative.
bool Inside(HWND window, LPARAM point) {
    RECT client;
    GetClientRect(window, &client);
    return PtInRect(&client, {GET_X_LPARAM(point), GET_Y_LPARAM(point)});
}

// GetPropW gives null for a missing property, so the value only has to be non-null; the window's
// own handle serves.
void SetHot(HWND window, bool hot) {
    if (hot)
        SetPropW(window, kHotProperty, window);
    else
        RemovePropW(window, kHotProperty);
    // No erasing is asked for, as the drawing fills the whole button itself; erasing first would
    // flicker.
    InvalidateRect(window, nullptr, FALSE);
}

// The button's own handling of the mouse, which never takes the focus from the control that
// has it: pressed while the button is held down with the mouse over it, clicked when released
// there.
LRESULT CALLBACK FlatButton(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
    switch (message) {
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click, and has to press the button like
    // the first.
    case WM_LBUTTONDBLCLK:
        SetCapture(window);
        SendMessageW(window, BM_SETSTATE, TRUE, 0);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == window) {
            // While the button is held, dragging off it raises it and dragging back presses it
            // again.
            SendMessageW(window, BM_SETSTATE, Inside(window, lParam), 0);
        } else if (!GetPropW(window, kHotProperty)) {
            // A request for WM_MOUSELEAVE serves once, so a new one is made each time the button
            // turns hot.
            TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, window, 0};
            TrackMouseEvent(&leave);
            SetHot(window, true);
        }
        return 0;
    case WM_MOUSELEAVE:
        SetHot(window, false);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == window) {
            // The capture and the pressed state end before the click is sent, so that whatever the
            // click starts finds the mouse free and the button up.
            ReleaseCapture();
            SendMessageW(window, BM_SETSTATE, FALSE, 0);
            if (Inside(window, lParam))
                SendMessageW(GetParent(window), WM_COMMAND,
                             MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED),
                             reinterpret_cast<LPARAM>(window));
        }
        return 0;
    case WM_NCDESTROY:
        // A window's properties have to be removed before the window is gone.
        RemovePropW(window, kHotProperty);
        return DefSubclassProc(window, message, wParam, lParam);
    default:
        return DefSubclassProc(window, message, wParam, lParam);
    }
}

// Draws one of a glyph's pictures centred on the button, the bottom-left colour transparent.
void DrawGlyph(const DRAWITEMSTRUCT& item, HBITMAP glyph, int count, int index) {
    BITMAP size{};
    GetObjectW(glyph, sizeof size, &size);
    // The pictures stand side by side: a 32 x 16 bitmap with a count of 2 has pictures 16 wide,
    // and index 1 starts at column 16.
    const int width = size.bmWidth / count;
    const int shownWidth = Scaled(item.hwndItem, width);
    const int shownHeight = Scaled(item.hwndItem, size.bmHeight);
    const RECT& room = item.rcItem;
    const int pressed = (item.itemState & ODS_SELECTED) ? 1 : 0;
    // A picture larger than the button gives a negative offset, which floor rounds down: 20 - 23 =
    // -3 gives -2, where integer division would give -1.
    const int x = static_cast<int>(std::floor((room.right - room.left - shownWidth) / 2.0));
    const int y = static_cast<int>(std::floor((room.bottom - room.top - shownHeight) / 2.0));
    const HDC source = CreateCompatibleDC(item.hDC);
    const HGDIOBJ previous = SelectObject(source, glyph);
    TransparentBlt(item.hDC, room.left + x + pressed, room.top + y + pressed, shownWidth,
                   shownHeight, source, index * width, 0, width, size.bmHeight,
                   GetPixel(source, 0, size.bmHeight - 1));
    SelectObject(source, previous);
    DeleteDC(source);
}

} // namespace

TSpeedButton::TSpeedButton(TComponent* Owner)
    : TControl(Owner, new TNativeControl(L"BUTTON", BS_OWNERDRAW)) {
    // The subclass waits for onCreated, as there is no window yet while the constructor runs.
    Native().onCreated = [](HWND window) { SetWindowSubclass(window, FlatButton, 0, 0); };
    Native().onCommand = [this](WORD code) {
        if (code == BN_CLICKED)
            Application->Dispatch(onClick, this);
    };
    // Flat: a frame only while the mouse is over it, sunken while pressed.
    Native().onDrawItem = [this](const DRAWITEMSTRUCT& item) {
        RECT room = item.rcItem;
        FillRect(item.hDC, &room, GetSysColorBrush(COLOR_BTNFACE));
        if (item.itemState & ODS_SELECTED)
            DrawEdge(item.hDC, &room, BDR_SUNKENOUTER, BF_RECT);
        else if (GetPropW(item.hwndItem, kHotProperty))
            DrawEdge(item.hDC, &room, BDR_RAISEDINNER, BF_RECT);
        if (Native().bitmap) {
            // The second picture is for the disabled button, and is used only when the glyph has
            // exactly two.
            const bool disabled = (item.itemState & ODS_DISABLED) && numGlyphs == 2;
            DrawGlyph(item, Native().bitmap, numGlyphs, disabled ? 1 : 0);
        }
    };
}

void TSpeedButton::Loaded() {
    if (glyph.empty())
        return;
    Native().bitmap = LoadPicture(Wide(glyph).c_str(), 0, 0);
    if (!Native().bitmap)
        throw Exception("Glyph '" + glyph + "' of component '" + Name() + "' is not an image.");
    InvalidateRect(Win32Window(*this), nullptr, TRUE);
}
