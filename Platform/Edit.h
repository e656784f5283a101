#pragma once

#include "Control.h"

// A one-line text box. It selects its whole text when it receives the focus by any means but
// a mouse click. Backend.h lists the members that each backend defines.
class TEdit : public TControl {
  public:
    explicit TEdit(TComponent* Owner);

    std::string Text() const;
    void SetText(const std::string& text);
    void SelectAll();
    bool TakesFocus() const override { return true; }
    // Text.
    void SetProperty(const std::string& property, const LayoutValue& value) override;
};
