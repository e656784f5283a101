#pragma once

#include "Control.h"

// A caption that sizes itself to its text; takes no focus. Backend.h lists the members that
// each backend defines.
class TLabel : public TControl {
  public:
    explicit TLabel(TComponent* Owner);
    void Loaded() override;

  protected:
    void SetCaption(const std::string& caption) override;
};
