#pragma once

#include <string>
#include <string_view>
#include <vector>

// A control as its window layout places it, which the GUI suites of every backend compare with
// the window built from that layout.
struct LayoutPlace {
    std::string name;
    std::string className; // the component class ("TEdit")
    std::string parent;    // the name of the component around it
    std::string text;      // its Caption, or a text box's Text; empty when it has neither
    int left = 0;          // Left, Top, Width and Height: in its parent's client area
    int top = 0;
    int width = 0;
    int height = 0;
    int formLeft = 0; // Left and Top in the form's client area, the parents' places added
    int formTop = 0;
};

// The controls of the layout text (the components with a place: not the form itself, not a
// save dialog), in the order the layout lists them. Raises Exception naming layoutName for text
// that is not a layout.
std::vector<LayoutPlace> LayoutPlaces(std::string_view text, const std::string& layoutName);
