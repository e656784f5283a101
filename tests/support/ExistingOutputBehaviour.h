#pragma once

#include "CorvellDriver.h"
#include "tests/support/GuiCases.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

// An answer to the question before a file that is not a peak report is replaced.
struct ReplaceAnswer {
    const char* name;
    CorvellDriver::Answer answer;
};

inline const ReplaceAnswer kReplaceAnswers[] = {{"Y", CorvellDriver::Answer::Yes},
                                                {"N", CorvellDriver::Answer::No},
                                                {"Enter", CorvellDriver::Answer::Enter}};

// A typed output file that exists, the same on every target: it is replaced at once when it is
// empty or a peak report; any other file only when the user answers Yes to the question, after
// which the run goes on as usual. Run in the working folder of the program, with the answer the
// user gives if asked; returns what went otherwise, nothing when all went so.
inline std::vector<std::string> ProcessOverAnExistingFile(CorvellDriver& window,
                                                          const ExistingOutputCase& existing,
                                                          CorvellDriver::Answer answer) {
    using Control = CorvellDriver::Control;
    std::vector<std::string> problems;
    const auto expect = [&](const std::optional<CorvellDriver::Box>& box, const std::string& icon,
                            const std::string& text) {
        if (!box)
            problems.push_back("no box came for \"" + text + "\"");
        else if (box->text != text || box->title != kBoxTitle ||
                 (!box->icon.empty() && box->icon != icon))
            problems.push_back("the box showed " + box->icon + " \"" + box->title + "\": \"" +
                               box->text + "\", not " + icon + " \"" + kBoxTitle + "\": \"" + text +
                               "\"");
    };
    WriteFile(existing.output, existing.content);
    WriteFile("90.txt", kRunFile);
    window.Fill(Control::Edit3, existing.output);
    window.Click(Control::ProcessButton);
    if (existing.asked)
        expect(window.AnswerQuestion(answer), "question", ReplaceQuestion(existing.output));
    const bool replaced = !existing.asked || answer == CorvellDriver::Answer::Yes;
    if (replaced)
        expect(window.DismissBox(), "information", FinishedBox(existing.output, 90, 90));
    const std::string after = ReadFile(existing.output);
    if (replaced && after.find("File 90") == std::string::npos)
        problems.push_back(std::string(existing.output) + " holds no report of run 90");
    if (!replaced && after != existing.content)
        problems.push_back(std::string(existing.output) + " was changed");
    if (!window.WaitUntil([&] { return window.Enabled(Control::Edit3); }, "the inputs back"))
        problems.push_back("the output file box stayed disabled");
    return problems;
}
