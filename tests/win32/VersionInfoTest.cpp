// The version information of each program, as Explorer's properties and Task Manager show it:
// each program its own description and names, all of them the project's version.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A text of a file's version information in US English, UTF-16; empty when it has none.
std::wstring VersionText(const std::vector<char>& information, const std::wstring& key) {
    const std::wstring path = L"\\StringFileInfo\\040904B0\\" + key;
    void* text = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(information.data(), path.c_str(), &text, &length) || length == 0)
        return {};
    return static_cast<const wchar_t*>(text);
}

std::vector<char> VersionInformation(const char* file) {
    const std::wstring name(file, file + std::char_traits<char>::length(file)); // ASCII path
    std::vector<char> information(GetFileVersionInfoSizeW(name.c_str(), nullptr));
    if (information.empty() ||
        !GetFileVersionInfoW(name.c_str(), 0, static_cast<DWORD>(information.size()),
                             information.data()))
        ADD_FAILURE() << file << ": no version information";
    return information;
}

struct Program {
    const char* file;
    const wchar_t* description;
    const wchar_t* name;
};

} // namespace

TEST(VersionInformation, NamesEachProgram) {
    const std::wstring version = L"" VELMORA_VERSION;
    for (const Program& program :
         {Program{CORVELL_EXE, L"Corvell: peak tabulation of chromatography run files", L"Corvell"},
          Program{MISTREL_EXE, L"Mistrel: results sorting into group files", L"Mistrel"},
          Program{VELMORA_EXE, L"Velmora batch tool: peak tabulation and results sorting",
                  L"velmora"}}) {
        SCOPED_TRACE(program.file);
        const std::vector<char> information = VersionInformation(program.file);
        if (information.empty())
            continue;
        EXPECT_EQ(VersionText(information, L"FileDescription"), program.description);
        EXPECT_EQ(VersionText(information, L"InternalName"), program.name);
        EXPECT_EQ(VersionText(information, L"OriginalFilename"),
                  std::wstring(program.name) + L".exe");
        EXPECT_EQ(VersionText(information, L"ProductName"), L"Velmora");
        EXPECT_EQ(VersionText(information, L"FileVersion"), version);
        EXPECT_EQ(VersionText(information, L"ProductVersion"), version);
    }
}
