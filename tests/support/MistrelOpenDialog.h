#pragma once

#include "MistrelOutcome.h"
#include "tests/support/NamesBeyondAscii.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

// Mistrel started without an argument in a folder without the results table, the same behaviour
// on every target: the open dialog first, in the working folder; the table picked there is
// sorted in its folder; a file of another name is refused and the dialog comes again; cancelled,
// the sort goes on where Mistrel started and says that the table is missing.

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
        seen,
        {{Shown("error", NoResultsTableBox()), Shown("information", kProcessingComplete)}, 1});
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
        for (const std::string& problem :
             Differences(mistrel.Run({}, {{Act::Pick, picked / "Testdata.txt"}, {Act::ClickOk}}),
                         {{Shown("information", SortedBox(1, 0, picked))}, 1, 0, true, picked}))
            problems.push_back(Utf8(named) + ": " + problem);
        CheckFile(problems, picked / "vat03.txt", kGroup3Line);
        CheckExists(problems, "vat03.txt", false);
    }
    return problems;
}

// The table picked in the dialog that comes again, in the folder of the file refused, is sorted
// there; cancelled, the sort says the table is missing where Mistrel started, even when the
// folder of the file refused holds one.
inline std::vector<std::string>
AFileOfAnotherNameIsRefusedAndTheDialogComesAgain(MistrelDriver& mistrel) {
    using Act = MistrelDriver::Act;
    const std::filesystem::path other = std::filesystem::current_path() / "other";
    std::filesystem::create_directory(other);
    WriteFile(other / "results.txt", "header\n" + ResultsRecord(3, "-10"));
    WriteFile(other / "Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
    const MistrelDriver::Seen cancelled = mistrel.Run({}, {{Act::Pick, other / "results.txt"},
                                                           {Act::ClickOk},
                                                           {Act::Cancel},
                                                           {Act::ClickOk},
                                                           {Act::ClickOk}});
    std::vector<std::string> problems =
        Differences(cancelled, {{Shown("error", NotTheTableBox(other / "results.txt")),
                                 Shown("error", NoResultsTableBox()),
                                 Shown("information", kProcessingComplete)},
                                2});
    if (cancelled.dialogs.size() == 2)
        CheckOpenDialog(problems, cancelled.dialogs[1], other);
    CheckExists(problems, other / "vat03.txt", false);

    for (const std::string& problem :
         Differences(mistrel.Run({}, {{Act::Pick, other / "results.txt"},
                                      {Act::ClickOk},
                                      {Act::Pick, other / "Testdata.txt"},
                                      {Act::ClickOk}}),
                     {{Shown("error", NotTheTableBox(other / "results.txt")),
                       Shown("information", SortedBox(1, 0, other))},
                      2,
                      0,
                      true,
                      other}))
        problems.push_back("picked: " + problem);
    CheckFile(problems, other / "vat03.txt", kGroup3Line);
    return problems;
}
