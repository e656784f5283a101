/*
 * Adds lines to a collector and checks the text it gives back: the first lines joined by newlines,
 * ten by default, then a count of those left out.
 */
#include "Platform/FirstLines.h"

#include <gtest/gtest.h>

namespace {

std::string Gathered(int count) {
    TFirstLines lines;
    for (int i = 1; i <= count; ++i)
        lines.Add("line " + std::to_string(i));
    return lines.Text();
}

TEST(TFirstLines, KeepsTheFirstTenAndCountsTheRest) {
    EXPECT_TRUE(TFirstLines().Empty());
    EXPECT_EQ(Gathered(0), "");
    EXPECT_EQ(Gathered(2), "line 1\nline 2");
    std::string ten;
    for (int i = 1; i <= 10; ++i)
        ten += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
    EXPECT_EQ(Gathered(10), ten);
    EXPECT_EQ(Gathered(11), ten + "\nand 1 more");
    // 300000 lines less the ten kept leave 299990.
    EXPECT_EQ(Gathered(300000), ten + "\nand 299990 more");
}

TEST(TFirstLines, KeepsAnEmptyFirstLine) {
    TFirstLines lines;
    lines.Add("");
    lines.Add("second");
    // An empty line counts as a line, so the text begins with the newline after it.
    EXPECT_FALSE(lines.Empty());
    EXPECT_EQ(lines.Text(), "\nsecond");
}

TEST(TFirstLines, KeepsAsManyAsAskedAndSaysMoreAfterTheCount) {
    TFirstLines lines(2);
    for (const char* line : {"a", "b", "c", "d"})
        lines.Add(line);
    EXPECT_EQ(lines.Text("; see the log"), "a\nb\nand 2 more; see the log");
    // One line is within the limit of two, so neither a count nor the suffix appears.
    TFirstLines few(2);
    few.Add("a");
    EXPECT_EQ(few.Text("; see the log"), "a");
}

} // namespace
