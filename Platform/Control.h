#pragma once

#include "Component.h"

class QWidget;

// A component with a window of its own on screen. Left, Top, Width and Height are pixels in
// the client area of its parent. The control owns its widget.
class TControl : public TComponent {
  public:
    TControl(TComponent* Owner, QWidget* widget);
    ~TControl() override;

    QWidget* Widget() const { return widget; }
    TControl* Parent() const { return parent; }
    void SetParent(TControl* control);
    // Its place in the tab sequence among its siblings; -1 when it has none.
    int TabOrder() const { return tabOrder; }
    // Whether the control takes the keyboard focus, and so a place in the tab sequence.
    virtual bool TakesFocus() const { return false; }
    const std::string& Hint() const { return hint; }

    // Left, Top, Width, Height, TabOrder, Hint, Caption, Font.Name, Font.Height, Font.Color,
    // Font.Charset, Font.Style, ParentFont.
    void SetProperty(const std::string& property, const LayoutValue& value) override;

  protected:
    virtual void SetCaption(const std::string& caption);

  private:
    void SetFontProperty(const std::string& property, const LayoutValue& value);
    void SetParentFont(const std::string& value);

    QWidget* widget;
    TControl* parent = nullptr;
    int tabOrder = -1;
    std::string hint;
};
