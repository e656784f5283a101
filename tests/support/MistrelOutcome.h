#pragma once

#include "MistrelDriver.h"
#include "tests/support/GuiCases.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>
#include <vector>

// What a run of Mistrel must come to, for the behaviours of every target: its boxes (each
// titled with the application title, its icon compared where the driver sees it), how many
// open dialogs came, the status it ends with, whether its window was made and the folder it
// works in (where the driver sees it); its window is never shown.
struct MistrelOutcome {
    std::vector<MistrelDriver::Box> boxes; // icon and text; the title is always kBoxTitle
    std::size_t dialogs = 0;
    int status = 0;
    bool windowMade = true;
    std::filesystem::path worksIn = std::filesystem::current_path();
};

// The group file vat03.txt of the one record ResultsRecord(3, "-10").
inline const char* const kGroup3Line = "3 ; ;0.5 ; ; ; ; ;1 ;\n";

// A box of that icon and text, as MistrelOutcome expects it.
inline MistrelDriver::Box Shown(const std::string& icon, const std::string& text) {
    return {icon, kBoxTitle, text};
}

// What went otherwise in seen than expected; nothing when all went as expected.
inline std::vector<std::string> Differences(const MistrelDriver::Seen& seen,
                                            const MistrelOutcome& expected) {
    std::vector<std::string> problems = seen.problems;
    const auto shown = [](const MistrelDriver::Box& box) {
        return box.icon + " \"" + box.title + "\": \"" + box.text + "\"";
    };
    for (std::size_t i = 0; i < std::max(seen.boxes.size(), expected.boxes.size()); ++i) {
        const std::string number = "box " + std::to_string(i + 1);
        if (i >= seen.boxes.size()) {
            problems.push_back(number + " did not come: " + shown(expected.boxes[i]));
            continue;
        }
        MistrelDriver::Box box = seen.boxes[i];
        if (i >= expected.boxes.size()) {
            problems.push_back(number + " is one too many: " + shown(box));
            continue;
        }
        if (box.icon.empty())
            box.icon = expected.boxes[i].icon; // the driver cannot see it
        if (box.icon != expected.boxes[i].icon || box.title != expected.boxes[i].title ||
            box.text != expected.boxes[i].text)
            problems.push_back(number + " showed " + shown(seen.boxes[i]) + ", not " +
                               shown(expected.boxes[i]));
    }
    if (seen.dialogs.size() != expected.dialogs)
        problems.push_back(std::to_string(seen.dialogs.size()) + " open dialogs came, not " +
                           std::to_string(expected.dialogs));
    if (seen.status != expected.status)
        problems.push_back("Mistrel ended with status " + std::to_string(seen.status) + ", not " +
                           std::to_string(expected.status));
    if (seen.windowMade != expected.windowMade)
        problems.push_back(std::string("the window \"Results Mistrel\" was ") +
                           (seen.windowMade ? "made" : "not made"));
    std::error_code ignored;
    if (seen.workingFolder &&
        !std::filesystem::equivalent(*seen.workingFolder, expected.worksIn, ignored))
        problems.push_back("Mistrel worked in " + Utf8(*seen.workingFolder) + ", not " +
                           Utf8(expected.worksIn));
    if (seen.windowShown)
        problems.push_back("the window \"Results Mistrel\" was shown");
    return problems;
}

// Adds a problem to problems when what is not as expected.
template <typename T>
void Check(std::vector<std::string>& problems, const std::string& what, const T& seen,
           const T& expected) {
    if (!(seen == expected))
        problems.push_back(what + " is not as expected");
}

// Adds each of more to problems, after what it is of and a colon.
inline void AddAll(std::vector<std::string>& problems, const std::string& of,
                   const std::vector<std::string>& more) {
    for (const std::string& problem : more) {
        std::string line = of;
        line += ": ";
        line += problem;
        problems.push_back(line);
    }
}

// Adds a problem when the group file name does not hold text (in text mode: CR LF on Windows).
inline void CheckFile(std::vector<std::string>& problems, const std::filesystem::path& name,
                      const std::string& text) {
    const std::string held = FromNative(ReadFile(name));
    if (held != text)
        problems.push_back(Utf8(name) + " holds \"" + held + "\", not \"" + text + "\"");
}

// Adds a problem when name exists, or does not, against exists.
inline void CheckExists(std::vector<std::string>& problems, const std::filesystem::path& name,
                        bool exists) {
    if (std::filesystem::exists(name) != exists)
        problems.push_back(Utf8(name) + (exists ? " is missing" : " is there"));
}
