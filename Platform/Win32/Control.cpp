#include "Platform/Control.h"

#include "DialogKeys.h"
#include "Dpi.h"
#include "Files/Wide.h"
#include "Native.h"

#include <cstdlib>

namespace {

// "MS Sans Serif" is the system's message font, at the layout's height.
HFONT CreateControlFont(const TFont& font, HWND window) {
    const UINT dpi = FormDpi(window);
    LOGFONTW face = Dpi().MessageFont(dpi);
    if (!font.name.empty() && font.name != "MS Sans Serif")
        wcsncpy(face.lfFaceName, Wide(font.name).c_str(), LF_FACESIZE - 1);
    if (font.height != 0)
        face.lfHeight = -MulDiv(std::abs(font.height), static_cast<int>(dpi), 96);
    face.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    face.lfItalic = font.italic;
    return CreateFontIndirectW(&face);
}

// The form's window, at the root of the controls.
HWND FormWindow(const TControl& control) {
    const TControl* root = &control;
    while (root->Parent())
        root = root->Parent();
    return Win32Window(*root);
}

} // namespace

TControl::TControl(TComponent* Owner, TNativeControl* window) : TComponent(Owner), native(window) {
    native->onDpiChanged = [this] {
        ApplyBounds();
        ApplyFont();
    };
}

TControl::~TControl() = default;

void TControl::AttachToParent() {
    native->Create(FormWindow(*this));
    ApplyBounds();
    ApplyFont();
}

// Within the form's window, at the control's place in its parents.
void TControl::ApplyBounds() {
    if (!parent || !native->Window())
        return; // a form places itself when shown
    int x = left;
    int y = top;
    for (const TControl* above = parent; above->parent; above = above->parent) {
        x += above->left;
        y += above->top;
    }
    const HWND window = native->Window();
    SetWindowPos(window, nullptr, Scaled(window, x), Scaled(window, y), Scaled(window, width),
                 Scaled(window, height), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TControl::ApplyFont() {
    if (parent && native->Window())
        native->SetFont(CreateControlFont(font, native->Window()));
}

void TControl::ApplyEnabled() {
    const HWND window = native->Window();
    // A disabled window keeps the focus, where no key would reach anything: pass it on first.
    if (!enabled && GetFocus() == window)
        SendMessageW(FormWindow(*this), WM_NEXTDLGCTL, 0, FALSE);
    EnableWindow(window, enabled);
}

bool TControl::Focused() const {
    return GetFocus() == native->Window();
}

void TControl::SetFocus() {
    const HWND form = FormWindow(*this);
    if (GetActiveWindow() == form)
        SendMessageW(form, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(native->Window()), TRUE);
    else
        RememberFocus(native->Window());
}
