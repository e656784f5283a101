#pragma once

#include "Control.h"

enum TBitBtnKind { bkCustom, bkOK, bkAbort };

// A push button with a picture. Kind bkOK shows the OK picture and makes the button its form's
// default button (Enter in a text box presses it); bkAbort shows the Abort picture. An
// ampersand in the caption makes Alt and the next letter press it. Backend.h lists the members
// that each backend defines.
class TBitBtn : public TControl {
  public:
    explicit TBitBtn(TComponent* Owner);

    TBitBtnKind Kind() const { return kind; }
    void Click();
    bool TakesFocus() const override { return true; }
    // Kind (bkOK, bkAbort, bkCustom).
    void SetProperty(const std::string& property, const LayoutValue& value) override;
    // OnClick.
    void SetEvent(const std::string& event, const TNotifyEvent& handler) override;

  protected:
    void SetCaption(const std::string& caption) override;

  private:
    // Backend: shows the picture of the kind, and marks a bkOK button as the default one.
    void ApplyKind();

    TBitBtnKind kind = bkCustom;
    TNotifyEvent onClick = [](TObject*) {};
};
