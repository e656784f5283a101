#pragma once

#include <vector>

// A test layout (tests/support/layouts) that names something wrong for the test form, or names
// no layout there is, and the message of the Exception that building the form from it raises.
struct LayoutError {
    const char* layout;
    const char* message;
};

inline const std::vector<LayoutError> kLayoutErrors = {
    {"UnknownClass.layout",
     "Layout UnknownClass.layout, line 13: Unknown component class 'TFancyButton'."},
    {"UnknownProperty.layout",
     "Layout UnknownProperty.layout, line 11: Unknown property 'Colour' of component 'Edit1'."},
    {"UnknownComponent.layout",
     "Layout UnknownComponent.layout, line 5: unknown component 'Edit9'."},
    {"UnknownHandler.layout",
     "Layout UnknownHandler.layout, line 21: Unknown handler 'Button1Klick'."},
    {"UnknownEvent.layout",
     "Layout UnknownEvent.layout, line 21: Unknown event 'OnDblClick' of component 'Button1'."},
    {"MissingComponent.layout",
     "Component 'Thrower' of TTestForm is missing from layout MissingComponent.layout."},
    {"WrongClass.layout",
     "Layout WrongClass.layout, line 23: Component 'Thrower' is not of the class of its field."},
    {"BadValue.layout", "Layout BadValue.layout, line 19: Property 'Kind' cannot be 'bkMaybe'."},
    {"SyntaxError.layout", "Layout SyntaxError.layout, line 6: expected '=' or ':' after 'Left'."},
    {"Missing.layout", "Layout resource Missing.layout not found."},
};
