#pragma once

#include "Platform/Control.h"

#include <QWidget>

// On Qt a control's native window is a widget, which the control owns.
class TNativeControl {
  public:
    explicit TNativeControl(QWidget* ownedWidget) : widget(ownedWidget) {}
    ~TNativeControl() { delete widget; }
    TNativeControl(const TNativeControl&) = delete;
    TNativeControl& operator=(const TNativeControl&) = delete;

    QWidget* const widget;
};

// The widget of a control, for the Qt backend and for tests that drive the widgets.
inline QWidget* QtWidget(const TControl& control) {
    return control.Native().widget;
}

// A control's widget as the class the backend made it.
template <typename Widget> Widget* QtWidgetAs(const TControl& control) {
    return static_cast<Widget*>(QtWidget(control));
}
