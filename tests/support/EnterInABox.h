#pragma once

#include "CorvellDriver.h"
#include "tests/support/GuiCases.h"

#include <string>
#include <vector>

// Enter in any of Corvell's text boxes presses Process, the default button, the same on every
// target: with the output file box as the window opens, that gives the box of insufficient
// info, and after it the focus is back in the box. Returns what went otherwise; nothing when
// all went so.
inline std::vector<std::string> EnterInABox(CorvellDriver& window, CorvellDriver::Control box) {
    window.TabTo(box);
    window.Press(CorvellDriver::Key::Enter);
    const std::optional<CorvellDriver::Box> seen = window.DismissBox();
    std::vector<std::string> problems;
    if (!seen)
        problems.push_back("no box with OK came");
    else if (seen->text != kInsufficientInfo || seen->title != kBoxTitle ||
             (!seen->icon.empty() && seen->icon != "error"))
        problems.push_back("the box showed " + seen->icon + " \"" + seen->title + "\": \"" +
                           seen->text + "\", not error \"" + kBoxTitle + "\": \"" +
                           kInsufficientInfo + "\"");
    if (!window.WaitUntil([&] { return window.HasFocus(box); }, "the focus back in the box"))
        problems.push_back(std::string("the focus did not come back to ") + NameOf(box));
    return problems;
}
