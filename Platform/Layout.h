#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A window layout: a text resource that lists a form's components, their parents (by nesting)
// and their properties. Its form:
//
//   # a comment, to the end of the line
//   Form1: TForm1 {
//     Caption = "Velmora"                        a string ("\"" and "\\" inside)
//     ClientWidth = 448                          an integer
//     BorderStyle = bsSingle                     an identifier (also the name of a handler)
//     BorderIcons = [biSystemMenu, biMinimize]   a set of identifiers
//     Font.Name = "MS Sans Serif"                dotted names for parts of a property
//     Edit1: TEdit { Text = "90" }               a component, child of the one around it
//   }

struct LayoutValue {
    enum class Kind { Integer, String, Identifier, Set };
    Kind kind = Kind::Integer;
    long long integer = 0;
    std::string text;               // a string or an identifier
    std::vector<std::string> items; // the identifiers of a set
};

struct LayoutProperty {
    std::string name;
    LayoutValue value;
    int line = 0;
};

struct LayoutNode {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<LayoutProperty> properties;
    std::vector<LayoutNode> children;
};

// Reads a layout that holds exactly one top-level node. Raises Exception naming the layout and
// the line for text that is not of the form above.
LayoutNode ParseLayout(std::string_view text, const std::string& layoutName);
