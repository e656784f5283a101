#include "Platform/MessageDlg.h"

#include "FormWindow.h"
#include "Platform/Application.h"
#include "Wide.h"

int MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons&, int) {
    // OK is the only button there is.
    const UINT icon = type == mtError ? MB_ICONERROR : MB_ICONINFORMATION;
    return MessageBoxW(ModalOwner(), Wide(text).c_str(), Wide(Application->Title()).c_str(),
                       MB_OK | icon | MB_SETFOREGROUND);
}
