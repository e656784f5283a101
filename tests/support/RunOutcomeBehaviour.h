#pragma once

#include "CorvellDriver.h"
#include "tests/support/GuiCases.h"
#include "tests/support/TempFolder.h"

#include <optional>
#include <string>
#include <vector>

// What Corvell's boxes say of a run that wrote nothing or read nothing, the same on every
// target. Each is run in an empty working folder of the program; returns what went otherwise,
// nothing when all went so.

// The box that came, compared with the icon (where the driver sees it) and text expected.
inline void ExpectBox(std::vector<std::string>& problems,
                      const std::optional<CorvellDriver::Box>& box, const std::string& icon,
                      const std::string& text) {
    if (!box)
        problems.push_back("no box with OK came for \"" + text + "\"");
    else if (box->text != text || box->title != kBoxTitle ||
             (!box->icon.empty() && box->icon != icon))
        problems.push_back("the box showed " + box->icon + " \"" + box->title + "\": \"" +
                           box->text + "\", not " + icon + " \"" + kBoxTitle + "\": \"" + text +
                           "\"");
}

// A start above the end: a warning that nothing was written, and the report there is kept.
inline std::vector<std::string> ProcessWithStartAboveEnd(CorvellDriver& window) {
    using Control = CorvellDriver::Control;
    std::vector<std::string> problems;
    WriteFile("report.txt", kOldReport);
    WriteFile("1.txt", kRunFile);
    window.Fill(Control::Edit3, "report.txt");
    window.Fill(Control::Edit1, "9");
    window.Fill(Control::Edit2, "1");
    window.Click(Control::ProcessButton);
    ExpectBox(problems, window.DismissBox(), "warning",
              std::string(kFinishedProcessing) +
                  "\nStart index 9 is above End index 1: nothing was written.");
    if (ReadFile("report.txt") != kOldReport)
        problems.push_back("report.txt was changed");
    return problems;
}

// Every run file of the range missing: after the box that lists them, the outcome is a warning
// that still says what was written, and from where.
inline std::vector<std::string> ProcessWithEveryRunFileMissing(CorvellDriver& window) {
    using Control = CorvellDriver::Control;
    std::vector<std::string> problems;
    window.Fill(Control::Edit3, "report.txt");
    window.Fill(Control::Edit1, "1");
    window.Fill(Control::Edit2, "3");
    window.Click(Control::ProcessButton);
    const std::optional<CorvellDriver::Box> missing = window.DismissBox();
    if (!missing || missing->text.rfind(kMissingRunFiles, 0) != 0)
        problems.push_back("no box listed the missing run files");
    ExpectBox(problems, window.DismissBox(), "warning", FinishedBox("report.txt", 1, 3));
    // A run file there makes the next run's outcome information again.
    WriteFile("2.txt", kRunFile);
    window.Click(Control::ProcessButton);
    window.DismissBox(); // run files 1 and 3 missing
    ExpectBox(problems, window.DismissBox(), "information", FinishedBox("report.txt", 1, 3));
    return problems;
}
