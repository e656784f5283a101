#pragma once

#include "CorvellDriver.h"
#include "tests/support/GuiCases.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Closing Corvell's window during a long run, the same behaviour on every target: the caption
// shows the run's progress, the inputs are disabled but Close, and Alt+P starts nothing; a way
// of closing the window stops the run after a whole row, one box says what the report holds,
// and the window goes.

// A way of closing the window, by its name in the table cases/closing-during-a-run.txt. (The
// mark there of the window manager's own ways is for the suite on X, which has displays
// without one; the drivers here have their own ways of asking for a close.)
struct CloseWay {
    std::string name;
};

inline std::ostream& operator<<(std::ostream& out, const CloseWay& way) {
    return out << way.name;
}

// The ways the table lists; its path is CLOSING_DURING_A_RUN_CASES. A table that cannot be read
// is an error that names it.
inline std::vector<CloseWay> CloseWays() {
    std::ifstream table(CLOSING_DURING_A_RUN_CASES);
    if (!table)
        throw std::runtime_error(std::string(CLOSING_DURING_A_RUN_CASES) + ": cannot be read");
    std::vector<CloseWay> ways;
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        CloseWay way;
        if (fields >> way.name && way.name[0] != '#')
            ways.push_back(way);
    }
    return ways;
}

// Closes the window the way named.
inline void CloseTheWindow(CorvellDriver& window, const CloseWay& way) {
    using Key = CorvellDriver::Key;
    if (way.name == "CloseButton")
        window.Click(CorvellDriver::Control::BitBtn2);
    else if (way.name == "AltC")
        window.Press(Key::AltC);
    else if (way.name == "CloseBox")
        window.CloseBox();
    else if (way.name == "AltF4")
        window.Press(Key::AltF4);
}

// Whether the inputs are disabled while Close is not, as during a run.
inline bool OnlyCloseEnabled(CorvellDriver& window) {
    using Control = CorvellDriver::Control;
    for (Control input : {Control::Edit3, Control::Edit1, Control::Edit2, Control::ProcessButton,
                          Control::SpeedButton3})
        if (window.Enabled(input))
            return false;
    return window.Enabled(Control::BitBtn2);
}

// Starts a run of kLongRunStart to kLongRunEnd into report.txt with Enter, closes the window
// the way given once the caption has moved on three times, and returns what went otherwise than
// the behaviour says; nothing when all went as it says.
inline std::vector<std::string> CloseDuringALongRun(CorvellDriver& window, const CloseWay& way) {
    using Control = CorvellDriver::Control;
    window.Fill(Control::Edit3, "report.txt");
    window.Fill(Control::Edit1, kLongRunStart);
    window.Fill(Control::Edit2, kLongRunEnd);
    window.Press(CorvellDriver::Key::Enter);
    std::vector<std::int64_t> progress; // each caption's N that was greater than the last
    bool onlyCloseEnabled = true;       // at every look during the run
    int looks = 0;
    std::string caption;
    const bool movedOn = window.WaitUntil(
        [&] {
            ++looks;
            caption = window.Caption();
            const std::int64_t done = CaptionProgress(caption, kLongRunEnd);
            if (done < 0)
                return false;
            onlyCloseEnabled = onlyCloseEnabled && OnlyCloseEnabled(window);
            if (progress.empty() || done > progress.back())
                progress.push_back(done);
            return progress.size() >= 3;
        },
        "the caption to show the run's progress moving on three times");
    if (!movedOn)
        return {"the caption did not show the run's progress moving on three times in " +
                std::to_string(looks) + " looks; it moved " + std::to_string(progress.size()) +
                " times, and at the last look read \"" + caption + "\""};
    std::vector<std::string> problems;
    if (!onlyCloseEnabled)
        problems.push_back("during the run an input was enabled, or Close was not");
    window.Press(CorvellDriver::Key::AltP); // Process is disabled: this starts nothing
    CloseTheWindow(window, way);
    const std::optional<CorvellDriver::Box> box = window.DismissBox();
    if (!window.WaitUntil([&] { return !window.Shown(); }, "the window to go"))
        problems.push_back("the window did not go");
    const std::int64_t rows = WholeRows(FromNative(ReadFile("report.txt")));
    if (rows < progress.back() || rows >= std::stoll(kLongRunEnd))
        problems.push_back("the report holds " + std::to_string(rows) +
                           " whole rows (-1: a row cut short); the caption showed " +
                           std::to_string(progress.back()));
    const std::string stopped = StoppedText("report.txt", rows);
    if (!box)
        problems.push_back("no box said that the run stopped");
    else if (box->text != stopped || box->title != kBoxTitle ||
             (!box->icon.empty() && box->icon != "information"))
        problems.push_back("the box showed " + box->icon + " \"" + box->title + "\": \"" +
                           box->text + "\", not information \"" + kBoxTitle + "\": \"" + stopped +
                           "\"");
    return problems;
}
