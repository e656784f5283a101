/*
 * Parses a layout and flattens its tree into one list of controls, each parent ahead of its
 * children. Each recursive call receives the parent's place in the form, to which a child adds its
 * own offset.
 */
#include "LayoutPlaces.h"

#include "Platform/Layout.h"

namespace {

// The pointer leads into node, so it lasts no longer than node does; null when no property has
// that name.
const LayoutValue* Property(const LayoutNode& node, const std::string& name) {
    for (const LayoutProperty& property : node.properties)
        if (property.name == name)
            return &property.value;
    return nullptr;
}

int Integer(const LayoutNode& node, const std::string& name) {
    const LayoutValue* value = Property(node, name);
    return value ? static_cast<int>(value->integer) : 0;
}

std::string Text(const LayoutNode& node) {
    // Caption is tried first and wins when a component has both, even if it is empty.
    for (const char* name : {"Caption", "Text"})
        if (const LayoutValue* value = Property(node, name))
            return value->text;
    return "";
}

// The controls among node's children, each followed by its own; (left, top) is node's place in
// the form's client area.
void AddChildren(const LayoutNode& node, int left, int top, std::vector<LayoutPlace>& places) {
    for (const LayoutNode& child : node.children) {
        // Whatever such a component contains is left out too, since the recursion below is not
        // reached.
        if (!Property(child, "Left"))
            continue;
        // An edit at Left 16 in a box at Left 8 of the form gets left 16 and formLeft 24.
        LayoutPlace place{child.name,
                          child.className,
                          node.name,
                          Text(child),
                          Integer(child, "Left"),
                          Integer(child, "Top"),
                          Integer(child, "Width"),
                          Integer(child, "Height"),
                          left + Integer(child, "Left"),
                          top + Integer(child, "Top")};
        places.push_back(place);
        AddChildren(child, place.formLeft, place.formTop, places);
    }
}

} // namespace

std::vector<LayoutPlace> LayoutPlaces(std::string_view text, const std::string& layoutName) {
    std::vector<LayoutPlace> places;
    AddChildren(ParseLayout(text, layoutName), 0, 0, places);
    return places;
}
