#pragma once

#include "Files/ExitStatus.h"
#include "MistrelOutcome.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

// Closing Mistrel's window during a long sort, the same behaviour on every target: the window
// shows soon after the start, its caption the records read and then the group file lines
// written; its Close button stops the sort, the one box, a warning, says where it stopped and
// that no group file was changed, nothing of the sort is left in the folder, and Mistrel ends
// with status 2. Records skipped before the stop are not listed: the sort did nothing.

// A table whose sort takes a few seconds: long enough to be closed during it. Its first record
// is skipped.
inline void WriteLongTable() {
    std::string block;
    for (int group = 1; group <= 1000; ++group)
        block += ResultsRecord(group % 15 + 1, "-10");
    std::string table = "header\n" + ResultsRecord(20, "-10");
    table.reserve(table.size() + 4000 * block.size());
    for (int i = 0; i < 4000; ++i)
        table += block;
    WriteFile("Testdata.txt", table);
}

inline std::vector<std::string>
ClosingTheWindowDuringALongSortChangesNoGroupFile(MistrelDriver& mistrel) {
    WriteLongTable();
    WriteFile("vat01.txt", "old");
    const MistrelDriver::Seen seen =
        mistrel.Run({}, {{MistrelDriver::Act::CloseWindow}, {MistrelDriver::Act::ClickOk}});
    std::vector<std::string> problems = seen.problems;
    if (seen.captions.size() < 3)
        problems.push_back("the caption did not show the sort's progress moving on twice");
    if (!seen.windowShown)
        problems.push_back("the window was not shown");
    const std::string done = std::string(kProcessingComplete) + "\nStopped while ";
    const std::string unchanged = ".\nNo group file was changed.";
    const bool stopped = seen.boxes.size() == 1 && seen.boxes[0].text.starts_with(done) &&
                         seen.boxes[0].text.ends_with(unchanged) &&
                         (seen.boxes[0].icon.empty() || seen.boxes[0].icon == "warning") &&
                         seen.boxes[0].title == kBoxTitle;
    if (!stopped)
        problems.push_back(
            "not one warning that the sort stopped came, but " + std::to_string(seen.boxes.size()) +
            " boxes" + (seen.boxes.empty() ? "" : ", the first \"" + seen.boxes[0].text + "\""));
    if (seen.status != kExitNothingDone)
        problems.push_back("Mistrel ended with status " + std::to_string(seen.status));
    CheckFile(problems, "vat01.txt", "old");
    if (std::distance(std::filesystem::directory_iterator("."),
                      std::filesystem::directory_iterator()) != 2)
        problems.push_back("the folder holds other files than Testdata.txt and vat01.txt");
    return problems;
}
