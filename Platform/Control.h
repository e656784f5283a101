#pragma once

#include "Component.h"

#include <memory>

// The backend's window of a control (a widget, a window handle); only the backend knows it,
// and defines it in its Native.h.
class TNativeControl;

// A control's font. A negative height is the character height in pixels at 96 dots per inch.
struct TFont {
    std::string name;
    int height = 0;
    bool bold = false;
    bool italic = false;
};

// A component with a window of its own on screen. Left, Top, Width and Height are pixels at 96
// dots per inch in the client area of its parent. The control owns its native window.
// Backend.h lists the members that each backend defines.
class TControl : public TComponent {
  public:
    ~TControl() override;

    TNativeControl& Native() const { return *native; }
    TControl* Parent() const { return parent; }
    // Makes the control a child of control, taking its font unless it has one of its own.
    void SetParent(TControl* control);
    int Left() const { return left; }
    int Top() const { return top; }
    // Its place in the tab sequence among its siblings; -1 when it has none.
    int TabOrder() const { return tabOrder; }
    // Whether the control takes the keyboard focus, and so a place in the tab sequence.
    virtual bool TakesFocus() const { return false; }
    const std::string& Hint() const { return hint; }

    // Left, Top, Width, Height, TabOrder, Hint, Caption, Font.Name, Font.Height, Font.Color,
    // Font.Charset, Font.Style, ParentFont.
    void SetProperty(const std::string& property, const LayoutValue& value) override;

  protected:
    // Takes ownership of window, made by the backend for the control.
    TControl(TComponent* Owner, TNativeControl* window);
    virtual void SetCaption(const std::string& caption);

  private:
    void SetFontProperty(const std::string& property, const LayoutValue& value);
    void SetParentFont(const std::string& value);
    // Backend: make the native window a child of the parent's, show the bounds, the font.
    void AttachToParent();
    void ApplyBounds();
    void ApplyFont();

    std::unique_ptr<TNativeControl> native;
    TControl* parent = nullptr;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int tabOrder = -1;
    std::string hint;
    TFont font;
    bool ownFont = false;
};
