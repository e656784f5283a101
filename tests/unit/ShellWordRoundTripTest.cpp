#include "Text/ShellWord.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

#ifdef _WIN32
struct Quoted {
    const char* text;
    const char* quoted;
};

// cmd and the command line reader of a program take the word back whole; a plain one stays as
// it is.
TEST(ShellWordRoundTrip, GivesCmdOneWordInDoubleQuotes) {
    for (const Quoted& c :
         {Quoted{R"(C:\Lab data\week 1)", R"("C:\Lab data\week 1")"}, Quoted{R"(C:\)", R"(C:\)"},
          Quoted{R"(\\server\share\it's & more)", R"("\\server\share\it's & more")"}})
        EXPECT_EQ(ShellWord(c.text), c.quoted) << c.text;
}
#else
// What the POSIX shell makes of printf '%s' and the word quoted: the text itself.
std::string ThroughTheShell(const std::string& text) {
    const std::string command = "printf '%s' " + ShellWord(text);
    FILE* shell = popen(command.c_str(), "r");
    std::string out;
    for (int c; shell && (c = std::fgetc(shell)) != EOF;)
        out += static_cast<char>(c);
    if (shell)
        pclose(shell);
    return out;
}

TEST(ShellWordRoundTrip, GivesThePosixShellTheTextAsOneWord) {
    for (const std::string text :
         {"/home/lab/week 1", "/tmp/it's", "/tmp/$HOME `date` $(id) \\ \" ; & | * ? ~ !",
          "/tmp/Donn\u00e9es \u00e9t\u00e9", "/tmp/''"})
        EXPECT_EQ(ThroughTheShell(text), text) << text;
}
#endif

} // namespace
