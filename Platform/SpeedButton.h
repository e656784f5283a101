#pragma once

#include "Control.h"

// A flat button with a picture that takes no focus. Its glyph is an image resource holding
// NumGlyphs pictures side by side (normal, then disabled); the colour of its bottom-left pixel
// is transparent. Backend.h lists the members that each backend defines.
class TSpeedButton : public TControl {
  public:
    explicit TSpeedButton(TComponent* Owner);

    // Glyph (the name of an image resource of the program), NumGlyphs (1 or 2).
    void SetProperty(const std::string& property, const LayoutValue& value) override;
    // OnClick.
    void SetEvent(const std::string& event, const TNotifyEvent& handler) override;
    void Loaded() override;

  private:
    std::string glyph;
    int numGlyphs = 1;
    TNotifyEvent onClick = [](TObject*) {};
};
