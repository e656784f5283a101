/*
 * Runs a table of paths through WindowsDeviceInPath, whose result is empty for a path that is
 * accepted and a sentence of refusal otherwise. The table-driven test looks only for the device
 * and the suggested name in that sentence, and the last test pins its full wording once.
 */
#include "Files/DeviceNames.h"

#include <gtest/gtest.h>

namespace {

// A path, and the device and the other name that its refusal names; both null when Windows can
// have a file at it.
struct DeviceNameCase {
    const char* name;
    const char* path;
    // In capitals whatever the path's case, a superscript digit kept: "Lpt9" gives LPT9.
    const char* device;
    // The refused part alone, without its folders. "-1" goes before the first dot, so
    // "cOn.Report.TSV" gives "cOn-1.Report.TSV"; blanks before that dot and dots or blanks at the
    // end are dropped, so "aux..." gives "aux-1".
    const char* suggested;
};

void PrintTo(const DeviceNameCase& c, std::ostream* out) {
    *out << c.name;
}

// A bare NUL is accepted, while "nul.txt" and even "NUL." are refused.
const DeviceNameCase kDeviceNameCases[] = {
    {"Aux", "aux.txt", "AUX", "aux-1.txt"},
    {"NulWithExtension", "nul.txt", "NUL", "nul-1.txt"},
    {"Com1", "com1.txt", "COM1", "com1-1.txt"},
    {"Prn", "prn.txt", "PRN", "prn-1.txt"},
    {"Lpt1Csv", "lpt1.csv", "LPT1", "lpt1-1.csv"},
    {"Con", "con.txt", "CON", "con-1.txt"},
    {"Com0", "COM0.txt", "COM0", "COM0-1.txt"},
    {"Lpt9", "Lpt9", "LPT9", "Lpt9-1"},
    {"MixedCase", "cOn.Report.TSV", "CON", "cOn-1.Report.TSV"},
    {"TrailingDots", "aux...", "AUX", "aux-1"},
    {"TrailingBlanks", "prn  ", "PRN", "prn-1"},
    {"BlankBeforeExtension", "aux .txt", "AUX", "aux-1.txt"},
    {"SuperscriptOne", "COM\u00B9.txt", "COM\u00B9", "COM\u00B9-1.txt"},
    {"SuperscriptTwo", "lpt\u00B2", "LPT\u00B2", "lpt\u00B2-1"},
    {"SuperscriptThree", "com\u00B3.csv", "COM\u00B3", "com\u00B3-1.csv"},
    {"NulDotted", "NUL.", "NUL", "NUL-1"},
    {"FolderOfReport", "data/com1/report.txt", "COM1", "com1-1"},
    {"WindowsFolder", "C:\\Data\\aux\\report.txt", "AUX", "aux-1"},
    {"FullFolder", "/home/lab/con", "CON", "con-1"},
    {"NulAlone", "NUL", nullptr, nullptr},
    {"NulAloneSmall", "nul", nullptr, nullptr},
    {"DevNull", "/dev/null", nullptr, nullptr},
    {"Report", "report.txt", nullptr, nullptr},
    {"LongerStem", "auxiliary.txt", nullptr, nullptr},
    {"Com10", "com10.txt", nullptr, nullptr},
    {"ComAlone", "com.txt", nullptr, nullptr},
    {"SuperscriptFour", "com\u2074.txt", nullptr, nullptr},
    {"DeviceAsExtension", "report.con", nullptr, nullptr},
    {"BlankInside", "con x.txt", nullptr, nullptr},
    {"DriveAndDots", "C:\\Data\\..\\.\\report.txt", nullptr, nullptr},
    {"Empty", "", nullptr, nullptr},
};

class WindowsDeviceInPathOf : public testing::TestWithParam<DeviceNameCase> {};

TEST_P(WindowsDeviceInPathOf, NamesTheDeviceAndAnotherName) {
    const DeviceNameCase& c = GetParam();
    const std::string why = WindowsDeviceInPath(c.path);
    // Must return here: adding a null pointer to a std::string below would be undefined.
    if (!c.device) {
        EXPECT_EQ(why, "");
        return;
    }
    // The comma ends the device's name, so COM1 would not match a sentence about COM10.
    EXPECT_NE(why.find(std::string("for its device ") + c.device + ","), std::string::npos) << why;
    EXPECT_NE(why.find(std::string("such as '") + c.suggested + "'"), std::string::npos) << why;
    // The suggestion goes back in, as it must not be refused in its turn.
    EXPECT_EQ(WindowsDeviceInPath(c.suggested), "") << c.suggested;
}

INSTANTIATE_TEST_SUITE_P(Names, WindowsDeviceInPathOf, testing::ValuesIn(kDeviceNameCases),
                         [](const testing::TestParamInfo<DeviceNameCase>& tested) {
                             // GoogleTest needs these names unique and free of blanks and
                             // punctuation.
                             return std::string(tested.param.name);
                         });

TEST(WindowsDeviceInPath, SaysWhichNameOfThePath) {
    EXPECT_EQ(WindowsDeviceInPath("lab/Aux.txt"),
              "Windows takes the name 'Aux.txt' for its device AUX, not a file or folder; choose "
              "another name, such as 'Aux-1.txt'");
}

} // namespace
