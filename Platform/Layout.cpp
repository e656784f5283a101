/*
 * Turns layout text into a tree of nodes by recursive descent. ParseDocument reads the single
 * top-level node, and ParseNode reads a class name and body, calling itself for each nested
 * component. The methods share one position and one line count, which only move forward. Lines are
 * counted in SkipSpace alone, so no other method may step over a newline. Every error goes through
 * Fail, which throws, so callers need no result checks.
 */
#include "Layout.h"

#include "Exception.h"

#include <cctype>
#include <charconv>
#include <climits>

namespace {

bool IsNameStart(char c) {
    // The cast matters for bytes above 127: where char is signed they would be negative, which
    // isalpha does not allow.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsNamePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

class LayoutParser {
  public:
    LayoutParser(std::string_view source, const std::string& sourceName)
        : text(source), layoutName(sourceName) {}

    LayoutNode ParseDocument() {
        LayoutNode root = ParseNode(ReadName("a component name"));
        SkipSpace();
        if (at < text.size())
            Fail("text after the end of the form");
        return root;
    }

  private:
    // A component: after its name, ": Class { properties and components }".
    LayoutNode ParseNode(std::string name) {
        // Bounds the recursion, so deep nesting gives an error instead of exhausting the stack.
        // The root counts as 1: level 64 passes and level 65 fails.
        if (++depth > kMaxDepth)
            Fail("components nested too deeply");
        LayoutNode node;
        node.line = line;
        node.name = std::move(name);
        Expect(':');
        node.className = ReadName("a class name");
        Expect('{');
        // At the end of the text Accept returns false and ReadName then fails, so a missing brace
        // cannot loop forever.
        while (!Accept('}')) {
            // Noted before the name and value are read, since a value may stand on a later line;
            // errors then point to the property's name.
            const int itemLine = (SkipSpace(), line);
            std::string itemName = ReadName("a property or component name, or '}'");
            if (Accept('='))
                node.properties.push_back({std::move(itemName), ReadValue(), itemLine});
            else if (SkipSpace(), at < text.size() && text[at] == ':')
                node.children.push_back(ParseNode(std::move(itemName)));
            else
                Fail("expected '=' or ':' after '" + itemName + "'");
        }
        --depth;
        return node;
    }

    LayoutValue ReadValue() {
        SkipSpace();
        LayoutValue value;
        if (Accept('"')) {
            value.kind = LayoutValue::Kind::String;
            value.text = ReadStringRest();
        } else if (Accept('[')) {
            value.kind = LayoutValue::Kind::Set;
            // An empty set is allowed, but a comma must be followed by a name: "[a,]" fails.
            if (!Accept(']')) {
                do
                    value.items.push_back(ReadName("an identifier in the set"));
                while (Accept(','));
                Expect(']');
            }
        } else if (at < text.size() && (IsDigit(text[at]) || text[at] == '-')) {
            value.kind = LayoutValue::Kind::Integer;
            value.integer = ReadInteger();
        } else {
            value.kind = LayoutValue::Kind::Identifier;
            value.text = ReadName("a value");
        }
        return value;
    }

    // Starts after the opening quote and consumes the closing one. It does not call SkipSpace, so
    // spaces and # stay part of the string.
    std::string ReadStringRest() {
        std::string result;
        for (;;) {
            if (at >= text.size() || text[at] == '\n')
                Fail("a string without its closing quote");
            char c = text[at++];
            if (c == '"')
                return result;
            if (c == '\\') {
                if (at >= text.size() || (text[at] != '"' && text[at] != '\\'))
                    Fail("a backslash in a string must come before \" or \\");
                // Takes the escaped character literally, past the quote test above, so \" does not
                // end the string.
                c = text[at++];
            }
            result.push_back(c);
        }
    }

    long long ReadInteger() {
        const std::size_t start = at;
        if (text[at] == '-')
            ++at;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        long long value = 0;
        const auto [stop, error] = std::from_chars(text.data() + start, text.data() + at, value);
        // A lone "-" or a number too large for long long fails in from_chars. The int limits then
        // refuse 2147483648 but take -2147483648, so IntegerValue can narrow without loss.
        if (error != std::errc() || stop != text.data() + at || value < INT_MIN || value > INT_MAX)
            Fail("an integer out of range or without digits");
        return value;
    }

    std::string ReadName(const char* what) {
        SkipSpace();
        if (at >= text.size() || !IsNameStart(text[at]))
            Fail(std::string("expected ") + what);
        const std::size_t start = at;
        while (at < text.size() && IsNamePart(text[at]))
            ++at;
        return std::string(text.substr(start, at - start));
    }

    // Skips space and comments even when the character does not match, so after a failed call the
    // position is at the next token or the end.
    bool Accept(char c) {
        SkipSpace();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }

    void Expect(char c) {
        if (!Accept(c))
            Fail(std::string("expected '") + c + "'");
    }

    void SkipSpace() {
        while (at < text.size()) {
            if (text[at] == '#') {
                while (at < text.size() && text[at] != '\n')
                    ++at;
            } else if (std::isspace(static_cast<unsigned char>(text[at]))) {
                // The comparison adds 1 for a newline and 0 for other space. A comment stops
                // before its newline, which is then counted here.
                line += text[at++] == '\n';
            } else {
                return;
            }
        }
    }

    [[noreturn]] void Fail(const std::string& message) const {
        throw Exception("Layout " + layoutName + ", line " + std::to_string(line) + ": " + message +
                        ".");
    }

    static constexpr int kMaxDepth = 64;
    // The text is a view and the name a reference: both belong to ParseLayout's caller and must
    // outlive the parser, which lasts for that one call.
    std::string_view text;
    const std::string& layoutName;
    std::size_t at = 0;
    int line = 1;
    int depth = 0;
};

} // namespace

LayoutNode ParseLayout(std::string_view text, const std::string& layoutName) {
    return LayoutParser(text, layoutName).ParseDocument();
}
