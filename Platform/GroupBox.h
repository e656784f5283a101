#pragma once

#include "Control.h"

// A frame with a caption around other controls; takes no focus. Backend.h lists the members
// that each backend defines.
class TGroupBox : public TControl {
  public:
    explicit TGroupBox(TComponent* Owner);

  protected:
    void SetCaption(const std::string& caption) override;
};
