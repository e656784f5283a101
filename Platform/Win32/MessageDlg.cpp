#include "Platform/MessageDlg.h"

#include "Files/Wide.h"
#include "ModalOwner.h"
#include "Platform/Application.h"

namespace {

UINT IconOf(TMsgDlgType type) {
    switch (type) {
    case mtWarning:
        return MB_ICONWARNING;
    case mtError:
        return MB_ICONERROR;
    case mtConfirmation:
        return MB_ICONQUESTION;
    case mtInformation:
        break;
    }
    return MB_ICONINFORMATION;
}

} // namespace

int MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons) {
    const bool question = buttons.Contains(mbYes) && buttons.Contains(mbNo);
    const UINT choice = question ? MB_YESNO | MB_DEFBUTTON2 : MB_OK;
    switch (MessageBoxW(ModalOwner(), Wide(text).c_str(), Wide(Application->Title()).c_str(),
                        choice | IconOf(type) | MB_SETFOREGROUND)) {
    case IDYES:
        return mrYes;
    case IDNO:
        return mrNo;
    default:
        return mrOk;
    }
}
