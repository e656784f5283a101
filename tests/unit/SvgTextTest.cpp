/*
 * Pins down by exact expected strings how text is escaped for XML and how a number is written with
 * at most one decimal.
 */
#include "Corvell/SvgText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct EscapeCase {
    std::string text;
    std::string escaped;
};

// What XML gives a meaning to is a reference; what it cannot hold, U+FFFD; well-formed UTF-8
// stays as it is.
TEST(XmlEscapedTest, ReferencesMarkupAndReplacesWhatXmlCannotHold) {
    const std::string replacement = "\xEF\xBF\xBD";
    // Ill-formed UTF-8 is replaced byte by byte: the surrogate ED A0 80 gives three replacements
    // and the cut E2 82 two. The length 9 is given because a plain literal would end at its
    // embedded NUL.
    const std::vector<EscapeCase> cases = {
        {"C:\\lab\\batch 12", "C:\\lab\\batch 12"},
        {"<a & b> \"c\" 'd'", "&lt;a &amp; b&gt; &quot;c&quot; &apos;d&apos;"},
        {"tab\tline\nreturn\r", "tab\tline\nreturn\r"},
        {std::string("nul\0bell\x07", 9), "nul" + replacement + "bell" + replacement},
        {"caf\xC3\xA9 \xE2\x80\x93 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x80\x93 \xF0\x9F\x98\x80"},
        {"latin-1 caf\xE9", "latin-1 caf" + replacement},
        {"overlong \xC0\xAF", "overlong " + replacement + replacement},
        {"surrogate \xED\xA0\x80", "surrogate " + replacement + replacement + replacement},
        {"cut \xE2\x82", "cut " + replacement + replacement},
        {"beyond \xF4\x90\x80\x80",
         "beyond " + replacement + replacement + replacement + replacement},
    };
    for (const EscapeCase& c : cases)
        EXPECT_EQ(XmlEscaped(c.text), c.escaped) << c.text;
}

TEST(CoordinateTest, ToATenthWithoutATrailingZeroOrANegativeZero) {
    EXPECT_EQ(Coordinate(12), "12");
    EXPECT_EQ(Coordinate(12.25), "12.2"); // exactly halfway: to even, as printf does
    // Rounds up to 1024.0, whose zero is then dropped along with the point.
    EXPECT_EQ(Coordinate(1023.96), "1024");
    EXPECT_EQ(Coordinate(-3.44), "-3.4");
    // Rounds to -0.0, so the sign has to go as well as the decimal.
    EXPECT_EQ(Coordinate(-0.04), "0");
}

} // namespace
