// A word of a command as the person who copies the command into the system's shell needs it.

#include "Text/ShellWord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#ifdef _WIN32
#include "Files/Wide.h"

#include <windows.h>

#include <shellapi.h>
#else
#include <cstdio>
#endif

namespace {

struct WordCase {
    const char* name;
    std::string word;
    std::string posix; // as a POSIX shell command gives it
    std::string cmd;   // as a cmd command gives it
};

const std::vector<WordCase> kWordCases = {
    {"Plain", "report.txt", "report.txt", "report.txt"},
    {"PlainPath", "/home/lab/run_1", "/home/lab/run_1", "/home/lab/run_1"},
    {"WindowsPath", "C:\\Lab\\run-1", "'C:\\Lab\\run-1'", "C:\\Lab\\run-1"},
    {"Blanks", "/home/lab/Lauf 12", "'/home/lab/Lauf 12'", "\"/home/lab/Lauf 12\""},
    {"Empty", "", "''", "\"\""},
    {"SingleQuote", "Bob's runs", "'Bob'\\''s runs'", "\"Bob's runs\""},
    {"Dollar", "$HOME runs", "'$HOME runs'", "\"$HOME runs\""},
    {"Percent", "C:\\100% %PATH%", "'C:\\100% %PATH%'", "^\"C:\\100^% ^%PATH^%^\""},
    {"DoubleQuote", "say \"hi\" & go", "'say \"hi\" & go'", "^\"say \\^\"hi\\^\" ^& go^\""},
    {"BackslashBeforeTheEnd", "C:\\Lab data\\", "'C:\\Lab data\\'", "\"C:\\Lab data\\\\\""},
    {"SpecialsInQuotes", "a&b|c<d>(e)^", "'a&b|c<d>(e)^'", "\"a&b|c<d>(e)^\""},
    {"BeyondAscii", "/home/lab/Données été", "'/home/lab/Données été'",
     "\"/home/lab/Données été\""},
    {"Backquote", "`date`", "'`date`'", "\"`date`\""},
};

class ShellWordTest : public testing::TestWithParam<WordCase> {};

TEST_P(ShellWordTest, GivesTheWordForEachShell) {
    EXPECT_EQ(PosixShellWord(GetParam().word), GetParam().posix);
    EXPECT_EQ(CmdShellWord(GetParam().word), GetParam().cmd);
}

#ifdef _WIN32
// The C runtime reads the quoted word back as the one word it was, once cmd has taken away the
// carets of a word that has them, each of which then escapes the character after it.
TEST_P(ShellWordTest, TheProgramReadsTheWordBack) {
    std::string given = CmdShellWord(GetParam().word);
    if (GetParam().word.find_first_of("\"%") != std::string::npos) {
        std::string unescaped;
        for (std::size_t at = 0; at < given.size(); ++at)
            unescaped += given[at] == '^' ? given[++at] : given[at];
        given = unescaped;
    }
    int count = 0;
    const std::wstring line = L"velmora " + Wide(given);
    LPWSTR* words = CommandLineToArgvW(line.c_str(), &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(Narrow(words[1]), GetParam().word);
    LocalFree(words);
}
#else
// The shell gives the program the word as it was.
TEST_P(ShellWordTest, TheShellGivesTheWordBack) {
    const std::string command = "printf '%s' " + ShellWord(GetParam().word);
    FILE* shell = popen(command.c_str(), "r");
    ASSERT_NE(shell, nullptr);
    std::string given;
    char buffer[256];
    for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, shell)) > 0;)
        given.append(buffer, read);
    EXPECT_EQ(pclose(shell), 0);
    EXPECT_EQ(given, GetParam().word);
}
#endif

INSTANTIATE_TEST_SUITE_P(Words, ShellWordTest, testing::ValuesIn(kWordCases),
                         [](const testing::TestParamInfo<WordCase>& word) {
                             return std::string(word.param.name);
                         });

} // namespace
