#include "Platform/GroupBox.h"

#include "Native.h"

// Below the controls it holds, and drawn around them.
TGroupBox::TGroupBox(TComponent* Owner)
    : TControl(Owner, new TNativeControl(L"BUTTON", BS_GROUPBOX | WS_CLIPSIBLINGS)) {}

void TGroupBox::SetCaption(const std::string& caption) {
    SetWindowTextUtf8(Win32Window(*this), caption);
}
