#include "Text/ShellQuoted.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

#ifdef _WIN32
struct Quoted {
    const char* text;
    const char* quoted;
};

// cmd and the command line reader of a program take the word back whole: a trailing backslash
// doubled, as one before the closing quote would escape it.
TEST(ShellQuoted, GivesCmdOneWordInDoubleQuotes) {
    for (const Quoted& c :
         {Quoted{R"(C:\Lab data\week 1)", R"("C:\Lab data\week 1")"}, Quoted{R"(C:\)", R"("C:\\")"},
          Quoted{R"(\\server\share\it's & more)", R"("\\server\share\it's & more")"}})
        EXPECT_EQ(ShellQuoted(c.text), c.quoted) << c.text;
}
#else
// What the POSIX shell makes of printf '%s' and the word quoted: the text itself.
std::string ThroughTheShell(const std::string& text) {
    const std::string command = "printf '%s' " + ShellQuoted(text);
    FILE* shell = popen(command.c_str(), "r");
    std::string out;
    for (int c; shell && (c = std::fgetc(shell)) != EOF;)
        out += static_cast<char>(c);
    if (shell)
        pclose(shell);
    return out;
}

TEST(ShellQuoted, GivesThePosixShellTheTextAsOneWord) {
    for (const std::string text :
         {"/home/lab/week 1", "/tmp/it's", "/tmp/$HOME `date` $(id) \\ \" ; & | * ? ~ !",
          "/tmp/Donn\u00e9es \u00e9t\u00e9", "/tmp/''"})
        EXPECT_EQ(ThroughTheShell(text), text) << text;
}
#endif

} // namespace
