/*
 * Turns an XML document held in memory into a tree of XmlElement values by recursive descent.
 * Parse passes the declaration, reads the root and demands that only white space is left; Element
 * reads one element, calls itself for nested ones, and hands text and attribute values to
 * Character piece by piece. The reading methods share one cursor, which only moves forward, and a
 * refusal goes through Fail, which throws with the cursor's offset. The tree holds copies of its
 * strings, so it may outlive the document.
 */
#pragma once

#include <cctype>
#include <charconv>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A small, strict XML reader for the tests of files we write (the trend chart's SVG): it
// refuses what a conforming parser refuses of the XML those files can hold (unbalanced or
// crossed tags, unquoted or repeated attributes, a bare & or <, unknown references, control
// characters, anything after the root) with the offset where it found it.
struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    // Data around children and comments is joined, white space included: "a<b/>c" gives "ac".
    std::string text; // its character data, references replaced
    std::vector<XmlElement> children;

    // A missing attribute reads the same as one written empty; look in attributes itself to tell
    // them apart.
    std::string Attribute(const std::string& key) const {
        const auto found = attributes.find(key);
        return found == attributes.end() ? std::string() : found->second;
    }
    // The element of this id, here or below; null when none has it.
    const XmlElement* FindId(const std::string& id) const {
        // The search goes depth first in document order, so the first of several equal ids wins.
        // The pointer leads into this tree and holds only while the tree stays in place unchanged.
        if (Attribute("id") == id)
            return this;
        for (const XmlElement& child : children)
            if (const XmlElement* found = child.FindId(id))
                return found;
        return nullptr;
    }
    // The children of this name, in order.
    std::vector<const XmlElement*> Children(const std::string& childName) const {
        // Direct children only; the pointers lead into the children vector, so changing that
        // vector can leave them dangling.
        std::vector<const XmlElement*> found;
        for (const XmlElement& child : children)
            if (child.name == childName)
                found.push_back(&child);
        return found;
    }
};

class XmlReader {
  public:
    // The root element of document; throws std::runtime_error where it is not well-formed.
    static XmlElement Parse(std::string_view document) {
        XmlReader reader(document);
        reader.SkipProlog();
        XmlElement root = reader.Element();
        reader.SkipSpace();
        // "<a/> x" fails here at offset 5.
        if (reader.at != document.size())
            reader.Fail("content after the root element");
        return root;
    }

  private:
    explicit XmlReader(std::string_view document) : text(document) {}

    [[noreturn]] void Fail(const std::string& what) const {
        // The offset is where the cursor stands now, which can be past the cause: a repeated
        // attribute is reported after its closing quote.
        throw std::runtime_error("not well-formed XML at offset " + std::to_string(at) + ": " +
                                 what);
    }
    // The cursor may equal the text's size, where substr gives an empty view; beyond it substr
    // would throw std::out_of_range, so a step forward needs a check first.
    bool Ahead(std::string_view start) const { return text.substr(at).starts_with(start); }
    void Expect(std::string_view start) {
        if (!Ahead(start))
            Fail("expected " + std::string(start));
        at += start.size();
    }
    void SkipSpace() {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' || text[at] == '\r'))
            ++at;
    }
    // The declaration's content is passed over unread. Anything but white space between it and the
    // root reaches Element, whose Name refuses the "!" of a comment or DOCTYPE.
    void SkipProlog() {
        if (Ahead("<?xml")) {
            const std::size_t end = text.find("?>", at);
            if (end == std::string_view::npos)
                Fail("unended XML declaration");
            at = end + 2;
        }
        SkipSpace();
    }
    std::string Name() {
        const std::size_t first = at;
        while (at < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '-' ||
                text[at] == '_' || text[at] == ':' || text[at] == '.'))
            ++at;
        // The empty run is tested first, so that text[first] is not read at the end of the text.
        if (at == first || std::isdigit(static_cast<unsigned char>(text[first])))
            Fail("expected a name");
        return std::string(text.substr(first, at - first));
    }
    // One character of data or of an attribute's value, references replaced, onto out.
    void Character(std::string& out) {
        // The caller must have checked that the cursor is before the end. One call takes one byte
        // or one whole reference.
        const char c = text[at];
        if (c == '<')
            Fail("a bare <");
        // Without the cast, the bytes of multi-byte UTF-8 characters would be negative where char
        // is signed, and refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
            Fail("a control character");
        if (c != '&') {
            out += c;
            ++at;
            return;
        }
        // The search runs to the end of the document, so a bare & with a semicolon somewhere later
        // is reported as an unknown reference instead.
        const std::size_t end = text.find(';', at);
        if (end == std::string_view::npos)
            Fail("a bare &");
        const std::string_view reference = text.substr(at + 1, end - at - 1);
        static const std::map<std::string_view, char> named = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        if (const auto found = named.find(reference); found != named.end())
            out += found->second;
        else if (reference.starts_with('#'))
            AppendCodePoint(reference.substr(1), out);
        else
            Fail("unknown reference &" + std::string(reference) + ";");
        // The cursor moves only once the reference is accepted, so a failure above gives the
        // offset of its &.
        at = end + 1;
    }
    void AppendCodePoint(std::string_view number, std::string& out) {
        int base = 10;
        // from_chars takes no base prefix, so the x has to go first: "x41" is read as 41 in base
        // 16, which is "A".
        if (number.starts_with('x')) {
            base = 16;
            number.remove_prefix(1);
        }
        std::uint32_t code = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), code, base);
        // The end must be reached too, as from_chars stops without an error at the z of "12z". An
        // empty or overflowing number sets error.
        if (error != std::errc() || end != number.data() + number.size() || code < 0x20 ||
            code > 0x10FFFF)
            Fail("a bad character reference");
        // Writes the code point as UTF-8 of one to four bytes: 0xE9 takes the second branch and
        // gives 0xC3 0xA9.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    // Starts at the element's "<" and leaves the cursor just past its end, which is what lets the
    // caller's loop go on after a child.
    XmlElement Element() {
        Expect("<");
        XmlElement element;
        element.name = Name();
        for (;;) {
            // If SkipSpace moves nothing and the tag does not end, two attributes touch, as in
            // x="1"y="2", and that is refused.
            const std::size_t before = at;
            SkipSpace();
            if (Ahead("/>")) {
                at += 2;
                return element;
            }
            if (Ahead(">")) {
                ++at;
                break;
            }
            if (at == before)
                Fail("expected white space before an attribute");
            std::string key = Name();
            SkipSpace();
            Expect("=");
            SkipSpace();
            if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
                Fail("an unquoted attribute value");
            const char quote = text[at++];
            std::string value;
            // Character takes a reference whole, so &quot; does not end the value, and the other
            // kind of quote is plain data.
            while (at < text.size() && text[at] != quote)
                Character(value);
            // The loop ends at the quote or at the end of the text, so this fails only for an
            // unended value.
            Expect(std::string_view(&quote, 1));
            // emplace leaves an existing key alone and returns false, which is how a repeat shows.
            if (!element.attributes.emplace(std::move(key), std::move(value)).second)
                Fail("a repeated attribute");
        }
        for (;;) {
            if (at >= text.size())
                Fail("unended element " + element.name);
            // "</" and "<!--" must be tried before the plain "<", or an end tag or comment would
            // be read as a child.
            if (Ahead("</")) {
                at += 2;
                if (Name() != element.name)
                    Fail("an end tag that does not match " + element.name);
                SkipSpace();
                Expect(">");
                return element;
            }
            if (Ahead("<!--")) {
                const std::size_t end = text.find("-->", at);
                if (end == std::string_view::npos)
                    Fail("unended comment");
                at = end + 3;
            } else if (Ahead("<")) {
                element.children.push_back(Element());
            } else {
                Character(element.text);
            }
        }
    }

    // A view of the caller's document, which must stay alive during Parse.
    std::string_view text;
    std::size_t at = 0;
};
