/*
 * Feeds layout text to the parser and checks both the tree it returns and the errors it raises.
 * One well-formed layout covers strings, integers, sets, identifiers and nested components. A
 * table of malformed texts then pins the exact message and line number of each error, and a last
 * test covers very deep nesting.
 */
#include "Platform/Exception.h"
#include "Platform/Layout.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseLayout, ReadsEveryKindOfValueAndNesting) {
    const LayoutNode root = ParseLayout("# comment\n"
                                        "Form1: TForm1 {\n"
                                        "  Caption = \"say \\\"hi\\\" \\\\ # not a comment\"\n"
                                        "  ClientWidth = 448  Font.Height = -11\n"
                                        "  BorderIcons = [biSystemMenu, biMinimize]\n"
                                        "  Options = []\n"
                                        "  Box: TGroupBox { Edit1: TEdit { Text = \"\" } }\n"
                                        "  Kind = bkOK\n"
                                        "}\n",
                                        "T");
    // Properties and children are kept in separate lists, each in the order of the text, so Kind
    // is properties[5] although it comes after Box.
    EXPECT_EQ(root.name, "Form1");
    EXPECT_EQ(root.className, "TForm1");
    ASSERT_EQ(root.properties.size(), 6u);
    // The parser undoes the backslash escapes, and a # inside a string does not start a comment.
    EXPECT_EQ(root.properties[0].value.text, "say \"hi\" \\ # not a comment");
    EXPECT_EQ(root.properties[0].line, 3);
    EXPECT_EQ(root.properties[1].value.integer, 448);
    // A dotted name stays one property name, and two properties may share a line with only blanks
    // between them.
    EXPECT_EQ(root.properties[2].name, "Font.Height");
    EXPECT_EQ(root.properties[2].value.integer, -11);
    EXPECT_EQ(root.properties[3].value.items,
              (std::vector<std::string>{"biSystemMenu", "biMinimize"}));
    // Empty brackets still give a value of kind Set, so the kind tells an empty set from other
    // values without items.
    EXPECT_EQ(root.properties[4].value.kind, LayoutValue::Kind::Set);
    EXPECT_TRUE(root.properties[4].value.items.empty());
    EXPECT_EQ(root.properties[5].value.kind, LayoutValue::Kind::Identifier);
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].line, 7);
    ASSERT_EQ(root.children[0].children.size(), 1u);
    EXPECT_EQ(root.children[0].children[0].properties[0].value.text, "");
}

struct BadLayout {
    const char* text;
    const char* message;
};

class ParseLayoutRejects : public testing::TestWithParam<BadLayout> {};

// FAIL reports a text that parses without an exception, which would otherwise pass unnoticed.
TEST_P(ParseLayoutRejects, NamingTheLine) {
    try {
        ParseLayout(GetParam().text, "L");
        FAIL() << "accepted";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ParseLayout, ParseLayoutRejects,
    testing::Values(
        BadLayout{"", "Layout L, line 1: expected a component name."},
        BadLayout{"F: T {\n A = \"open\n}",
                  "Layout L, line 2: a string without its closing quote."},
        BadLayout{"F: T {\n A = 99999999999\n}",
                  "Layout L, line 2: an integer out of range or without digits."},
        BadLayout{"F: T {\n A = -\n}",
                  "Layout L, line 2: an integer out of range or without digits."},
        BadLayout{"F: T {\n A = \"\\n\"\n}",
                  "Layout L, line 2: a backslash in a string must come before \" or \\."},
        BadLayout{"F: T {\n A = [a,]\n}", "Layout L, line 2: expected an identifier in the set."},
        BadLayout{"F: T {\n\n", "Layout L, line 3: expected a property or component name, or '}'."},
        BadLayout{"F: T {}\nG: T {}", "Layout L, line 2: text after the end of the form."},
        BadLayout{"F T {}", "Layout L, line 1: expected ':'."}));

TEST(ParseLayout, RefusesNestingWithoutEnd) {
    std::string deep;
    for (int i = 0; i < 100; ++i)
        deep += "C: T {";
    // Only the type of the exception is checked here, not its message or line.
    EXPECT_THROW(ParseLayout(deep, "L"), Exception);
}

} // namespace
