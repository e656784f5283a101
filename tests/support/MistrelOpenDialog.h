#pragma once

#include "Files/ExitStatus.h"
#include "MistrelOutcome.h"
#include "tests/support/NamesBeyondAscii.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

// Mistrel started without an argument in a folder without the results table, the same behaviour
// on every target: the open dialog first, in the working folder; the table picked there, whatever
// its name, is sorted in its folder; cancelled, the sort goes on where Mistrel started, says that
// the table is missing and changes no group file.

// Adds a problem for each part of dialog that the driver saw otherwise than Mistrel's open
// dialog opened in folder.
inline void CheckOpenDialog(std::vector<std::string>& problems, const MistrelDriver::Dialog& dialog,
                            const std::filesystem::path& folder) {
    if (dialog.title != kPickTableTitle)
        problems.push_back("the open dialog is titled \"" + dialog.title + "\"");
    std::error_code ignored;
    if (dialog.folder && !std::filesystem::equivalent(*dialog.folder, folder, ignored))
        problems.push_back("the open dialog opened in " + Utf8(*dialog.folder) + ", not " +
                           Utf8(folder));
    if (dialog.filters && *dialog.filters != kPickTableFilters)
        problems.push_back("the open dialog's filters are not as expected");
    if (dialog.selectedFilter != kPickTableFilters[0])
        problems.push_back("the open dialog's filter is \"" + dialog.selectedFilter + "\"");
}

// Cancelled with Esc; the boxes that follow dismissed with Esc and with Enter.
inline std::vector<std::string>
WithoutATableTheDialogCancelledThenTwoBoxes(MistrelDriver& mistrel) {
    using Act = MistrelDriver::Act;
    WriteFile("vat01.txt", "old");
    const MistrelDriver::Seen seen = mistrel.Run({}, {{Act::Cancel}, {Act::Esc}, {Act::Enter}});
    std::vector<std::string> problems = Differences(
        seen, {{Shown("error", NoResultsTableBox()), Shown("warning", NothingSortedBox())},
               1,
               kExitNothingDone});
    if (!seen.dialogs.empty())
        CheckOpenDialog(problems, seen.dialogs[0], std::filesystem::current_path());
    CheckFile(problems, "vat01.txt", "old");
    CheckExists(problems, "vat02.txt", false);
    return problems;
}

// In a folder whose name is beyond ASCII; nothing is written where Mistrel started.
inline std::vector<std::string> TablePickedInTheDialogIsSortedInItsFolder(MistrelDriver& mistrel) {
    using Act = MistrelDriver::Act;
    std::vector<std::string> problems;
    for (const std::filesystem::path& named : FolderNamesBeyondAscii()) {
        const std::filesystem::path picked = std::filesystem::current_path() / named;
        std::filesystem::create_directory(picked);
        WriteFile(picked / "Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
        AddAll(problems, Utf8(named),
               Differences(mistrel.Run({}, {{Act::Pick, picked / "Testdata.txt"}, {Act::ClickOk}}),
                           {{Shown("information", SortedBox(1, 0, picked))}, 1, 0, true, picked}));
        CheckFile(problems, picked / "vat03.txt", kGroup3Line);
        CheckExists(problems, "vat03.txt", false);
    }
    return problems;
}

// A table of another name beside a Testdata.txt: the one picked is sorted, into the group files
// beside it, and the box names it.
inline std::vector<std::string> ATableOfAnyNamePickedIsSortedBesideIt(MistrelDriver& mistrel) {
    using Act = MistrelDriver::Act;
    const std::filesystem::path other = std::filesystem::current_path() / "other";
    std::filesystem::create_directory(other);
    WriteFile(other / "results_week1.txt", "header\n" + ResultsRecord(3, "-10"));
    WriteFile(other / "Testdata.txt", "header\n" + ResultsRecord(4, "-10"));
    std::vector<std::string> problems = Differences(
        mistrel.Run({}, {{Act::Pick, other / "results_week1.txt"}, {Act::ClickOk}}),
        {{Shown("information", SortedBox(1, 0, other, "results_week1.txt"))}, 1, 0, true, other});
    CheckFile(problems, other / "vat03.txt", kGroup3Line);
    CheckFile(problems, other / "vat04.txt", "");
    CheckExists(problems, "vat03.txt", false);
    return problems;
}
