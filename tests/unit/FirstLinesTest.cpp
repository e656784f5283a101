#include "Platform/FirstTenLines.h"

#include <gtest/gtest.h>

namespace {

std::string Gathered(int count) {
    TFirstTenLines lines;
    for (int i = 1; i <= count; ++i)
        lines.Add("line " + std::to_string(i));
    return lines.Text();
}

TEST(TFirstTenLines, KeepsTheFirstTenAndCountsTheRest) {
    EXPECT_TRUE(TFirstTenLines().Empty());
    EXPECT_EQ(Gathered(0), "");
    EXPECT_EQ(Gathered(2), "line 1\nline 2");
    std::string ten;
    for (int i = 1; i <= 10; ++i)
        ten += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
    EXPECT_EQ(Gathered(10), ten);
    EXPECT_EQ(Gathered(11), ten + "\nand 1 more");
    EXPECT_EQ(Gathered(300000), ten + "\nand 299990 more");
}

TEST(TFirstTenLines, KeepsAnEmptyFirstLine) {
    TFirstTenLines lines;
    lines.Add("");
    lines.Add("second");
    EXPECT_FALSE(lines.Empty());
    EXPECT_EQ(lines.Text(), "\nsecond");
}

} // namespace
