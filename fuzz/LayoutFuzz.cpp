// The window-layout reader: a layout either raises Exception or reads into a tree that, written
// out again, reads back into the same tree.
#include "Platform/Exception.h"
#include "Platform/Layout.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Puts a backslash before each double quote and backslash, so that neither ends the string early
// or alters what follows: a"b is written as "a\"b". Line breaks and other bytes pass unchanged.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Only strings are escaped; identifiers and set items go out just as the reader gave them. Items a
// and b give [a, b], an empty set [].
std::string Written(const LayoutValue& value) {
    switch (value.kind) {
    case LayoutValue::Kind::Integer:
        return std::to_string(value.integer);
    case LayoutValue::Kind::String:
        return Quoted(value.text);
    case LayoutValue::Kind::Identifier:
        return value.text;
    case LayoutValue::Kind::Set: {
        std::string set = "[";
        for (std::size_t i = 0; i < value.items.size(); ++i)
            set += (i ? ", " : "") + value.items[i];
        return set + "]";
    }
    }
    return "";
}

// Writes properties before children, recursively, so how the input interleaved the two is lost;
// Same compares them as separate lists.
std::string Written(const LayoutNode& node) {
    std::string text = node.name + ": " + node.className + " {\n";
    for (const LayoutProperty& property : node.properties)
        text += property.name + " = " + Written(property.value) + "\n";
    for (const LayoutNode& child : node.children)
        text += Written(child);
    return text + "}\n";
}

bool Same(const LayoutNode& a, const LayoutNode& b) {
    // The sizes must match first, as the loops below index b by the counts of a.
    if (a.name != b.name || a.className != b.className ||
        a.properties.size() != b.properties.size() || a.children.size() != b.children.size())
        return false;
    for (std::size_t i = 0; i < a.properties.size(); ++i) {
        const LayoutValue& x = a.properties[i].value;
        const LayoutValue& y = b.properties[i].value;
        // Fields that the kind does not use are compared too, so both reads must leave them equal.
        if (a.properties[i].name != b.properties[i].name || x.kind != y.kind ||
            x.integer != y.integer || x.text != y.text || x.items != y.items)
            return false;
    }
    for (std::size_t i = 0; i < a.children.size(); ++i)
        if (!Same(a.children[i], b.children[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    LayoutNode tree;
    try {
        // Parsed in a try of its own: an exception here is an accepted refusal, while one from the
        // second read aborts.
        tree = ParseLayout(text, "FUZZ");
    } catch (const Exception&) {
        return 0;
    }
    try {
        if (!Same(tree, ParseLayout(Written(tree), "FUZZ")))
            std::abort();
    } catch (const Exception&) {
        std::abort(); // what was read must read again
    }
    return 0;
}
