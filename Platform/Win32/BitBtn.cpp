#include "Platform/BitBtn.h"

#include "Native.h"
#include "Pictures.h"
#include "Platform/Application.h"

namespace {

// The OK and Abort pictures, 16 x 16 pixels at 96 dots per inch.
constexpr int kPictureSize = 16;

HIMAGELIST PictureList(HWND window, const wchar_t* name) {
    const int size = Scaled(window, kPictureSize);
    const HBITMAP picture = LoadPicture(name, size, size);
    const HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 1, 0);
    ImageList_AddMasked(list, picture, BottomLeftColour(picture));
    DeleteObject(picture);
    return list;
}

// The picture of the kind left of the caption, at the dots per inch of the button's form.
void ShowPicture(TNativeControl& native, TBitBtnKind kind) {
    if (native.images)
        ImageList_Destroy(native.images);
    native.images = kind == bkCustom
                        ? nullptr
                        : PictureList(native.Window(), kind == bkOK ? L"BUTTONOK" : L"BUTTONABORT");
    BUTTON_IMAGELIST list{
        native.images, {Scaled(native.Window(), 4), 0, 0, 0}, BUTTON_IMAGELIST_ALIGN_LEFT};
    SendMessageW(native.Window(), BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list));
}

} // namespace

TBitBtn::TBitBtn(TComponent* Owner)
    : TControl(Owner, new TNativeControl(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON)) {
    Native().onCommand = [this](WORD code) {
        if (code == BN_CLICKED)
            Application->Dispatch(onClick, this);
    };
    Native().onDpiChanged = [this, placed = Native().onDpiChanged] {
        placed();
        ShowPicture(Native(), kind);
    };
}

void TBitBtn::Click() {
    Application->Dispatch(onClick, this);
}

// The picture left of the caption; a bkOK button has the default frame.
void TBitBtn::ApplyKind() {
    ShowPicture(Native(), kind);
    SendMessageW(Win32Window(*this), BM_SETSTYLE, kind == bkOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                 TRUE);
}

void TBitBtn::SetCaption(const std::string& caption) {
    SetWindowTextUtf8(Win32Window(*this), caption);
}
