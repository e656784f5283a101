/*
 * Checks StrToInt from both sides: one table of texts that must convert to an exact int, and one
 * of texts that must raise EConvertError with the offending text quoted in its message. A last
 * test pins that this error can also be caught as Exception.
 */
#include "Platform/StrToInt.h"
#include "Platform/Exception.h"

#include <gtest/gtest.h>

namespace {

struct Accepted {
    const char* text;
    int value;
};

class StrToIntAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(StrToIntAccepts, ReturnsTheExactValue) {
    EXPECT_EQ(StrToInt(GetParam().text), GetParam().value);
}

// The lower end of int is written as -2147483647 - 1, since 2147483648 does not fit an int before
// the minus applies.
INSTANTIATE_TEST_SUITE_P(StrToInt, StrToIntAccepts,
                         testing::Values(Accepted{"90", 90}, Accepted{"-3", -3}, Accepted{"+7", 7},
                                         Accepted{"0", 0}, Accepted{"-0", 0}, Accepted{"007", 7},
                                         Accepted{" 42\t", 42}, Accepted{"2147483647", 2147483647},
                                         Accepted{"-2147483648", -2147483647 - 1},
                                         Accepted{"00000000000000000000012", 12}));

class StrToIntRejects : public testing::TestWithParam<const char*> {};

TEST_P(StrToIntRejects, RaisesTheConversionError) {
    const std::string text = GetParam();
    try {
        StrToInt(text);
        FAIL() << "accepted " << text;
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "'" + text + "' is not a valid integer value.");
    }
}

// A blank or tab around a number is accepted above, yet a leading line break is refused here.
INSTANTIATE_TEST_SUITE_P(StrToInt, StrToIntRejects,
                         testing::Values("", " ", "abc", "9O", "2147483648", "-2147483649",
                                         "99999999999999999999", "1.5", "1e3", "0x10", "$10", "1 2",
                                         "1,000", "--1", "+-1", "-", "+", "\n5"));

TEST(StrToInt, ConversionErrorIsAnException) {
    EXPECT_THROW(StrToInt("x"), Exception);
}

} // namespace
