#pragma once

#include "CorvellDriver.h"
#include "tests/support/GuiCases.h"
#include "tests/support/TempFolder.h"

#include <ostream>
#include <string>
#include <vector>

inline std::ostream& operator<<(std::ostream& out, const ConversionCase& c) {
    return out << "start \"" << c.start << "\", end \"" << c.end << "\"";
}

// Corvell's index boxes holding text that is not an integer, the same on every target: Process
// shows the conversion error in the standard error box and leaves the old report as it was;
// the box named then has the focus, its text selected for typing over; the window is still
// usable, and a good run then works. Run in the working folder of the
// program; returns what went otherwise, nothing when all went so.
inline std::vector<std::string> ProcessWithIndexesNotIntegers(CorvellDriver& window,
                                                              const ConversionCase& conversion) {
    using Control = CorvellDriver::Control;
    std::vector<std::string> problems;
    const auto expectBox = [&](const std::string& icon, const std::string& text) {
        const std::optional<CorvellDriver::Box> box = window.DismissBox();
        if (!box)
            problems.push_back("no box with OK came for \"" + text + "\"");
        else if (box->text != text || box->title != kBoxTitle ||
                 (!box->icon.empty() && box->icon != icon))
            problems.push_back("the box showed " + box->icon + " \"" + box->title + "\": \"" +
                               box->text + "\", not " + icon + " \"" + kBoxTitle + "\": \"" + text +
                               "\"");
    };
    WriteFile("report.txt", kOldReport);
    window.Fill(Control::Edit3, "report.txt");
    window.Fill(Control::Edit1, conversion.start);
    window.Fill(Control::Edit2, conversion.end);
    window.Click(Control::ProcessButton);
    expectBox("error", conversion.message);
    if (ReadFile("report.txt") != kOldReport)
        problems.push_back("the old report was changed");
    const Control named = ControlNamed(conversion.named);
    const std::string wrong = named == Control::Edit1 ? conversion.start : conversion.end;
    if (!window.WaitUntil(
            [&] { return window.HasFocus(named) && window.SelectedText(named) == wrong; },
            "the box named to have the focus, its text selected"))
        problems.push_back(std::string(conversion.named) + " has not the focus with \"" + wrong +
                           "\" selected");
    WriteFile("90.txt", kRunFile);
    window.Fill(Control::Edit1, "90");
    window.Fill(Control::Edit2, "90");
    window.Click(Control::ProcessButton);
    expectBox("information", FinishedBox("report.txt", 90, 90));
    return problems;
}
