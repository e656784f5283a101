#pragma once

#include "Files/ExitStatus.h"
#include "MistrelOutcome.h"
#include "tests/support/NamesBeyondAscii.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

// Mistrel given a folder, or the table in it, the same behaviour on every target: it sorts
// there; a folder that is none gets the standard error box and status 2, the window is not
// even made, and nothing is written anywhere.

// A case of kMistrelFolderCases.
inline std::vector<std::string> FolderArgument(MistrelDriver& mistrel,
                                               const FolderArgumentCase& c) {
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::create_directory("data");
    WriteFile("data/Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
    const MistrelDriver::Seen seen = mistrel.Run({c.argument}, OkTimes(1));
    std::vector<std::string> problems;
    if (*c.worksIn) {
        problems = Differences(seen, {{Shown("information", SortedBox(1, 0, start / c.worksIn))},
                                      0,
                                      0,
                                      true,
                                      start / c.worksIn});
        CheckFile(problems, "data/vat03.txt", kGroup3Line);
    } else {
        problems =
            Differences(seen, {{Shown("error", MissingFolderBox())}, 0, kExitNothingDone, false});
        CheckExists(problems, "data/vat03.txt", false);
    }
    CheckExists(problems, "vat03.txt", false);
    return problems;
}

// The folder as Explorer passes it, by its full path, and the table in it by a relative one,
// in folders whose names are beyond ASCII.
inline std::vector<std::string> FoldersBeyondAsciiGiven(MistrelDriver& mistrel) {
    std::vector<std::string> problems;
    for (const std::filesystem::path& named : FolderNamesBeyondAscii()) {
        std::filesystem::create_directory(named);
        for (const std::filesystem::path& given :
             {std::filesystem::current_path() / named, named / "Testdata.txt"}) {
            WriteFile(named / "Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
            WriteFile(named / "vat03.txt", "older content\n");
            const std::filesystem::path folder = std::filesystem::current_path() / named;
            for (const std::string& problem :
                 Differences(mistrel.Run({Utf8(given)}, OkTimes(1)),
                             {{Shown("information", SortedBox(1, 0, folder))}, 0, 0, true, folder}))
                problems.push_back(Utf8(given) + ": " + problem);
            CheckFile(problems, named / "vat03.txt", kGroup3Line);
            CheckExists(problems, "vat03.txt", false);
        }
    }
    return problems;
}
