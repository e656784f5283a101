#pragma once

#include "Files/ExitStatus.h"
#include "MistrelOutcome.h"
#include "tests/support/NamesBeyondAscii.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

// Mistrel given a folder, or a table of any name in it, the same behaviour on every target: it
// sorts there; a folder that is none gets the standard error box and status 2, the window is not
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
            AddAll(
                problems, Utf8(given),
                Differences(mistrel.Run({Utf8(given)}, OkTimes(1)),
                            {{Shown("information", SortedBox(1, 0, folder))}, 0, 0, true, folder}));
            CheckFile(problems, named / "vat03.txt", kGroup3Line);
            CheckExists(problems, "vat03.txt", false);
        }
    }
    return problems;
}

// A table of another name, given by a relative path or in the working folder, is sorted into
// the group files beside it; one named as a group file is not written over.
inline std::vector<std::string> TablesOfAnyNameGiven(MistrelDriver& mistrel) {
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::create_directory("data");
    std::vector<std::string> problems;
    for (const std::filesystem::path& given :
         {std::filesystem::path("data/results_week1.txt"), std::filesystem::path("week2")}) {
        WriteFile(given, "header\n" + ResultsRecord(3, "-10"));
        const std::filesystem::path folder = (start / given).parent_path();
        AddAll(problems, Utf8(given),
               Differences(mistrel.Run({Utf8(given)}, OkTimes(1)),
                           {{Shown("information", SortedBox(1, 0, folder, Utf8(given.filename())))},
                            0,
                            0,
                            true,
                            folder}));
        CheckFile(problems, folder / "vat03.txt", kGroup3Line);
    }
    const std::string asAGroupFile = "header\n" + ResultsRecord(3, "-10") + ResultsRecord(4, "2");
    WriteFile("vat03.txt", asAGroupFile);
    AddAll(problems, "vat03.txt",
           Differences(mistrel.Run({"vat03.txt"}, OkTimes(2)),
                       {{Shown("error", "Some group files were not written:\nvat03.txt: is the "
                                        "results table vat03.txt; not written"),
                         Shown("information", SortedBox(2, 0, start, "vat03.txt"))},
                        0,
                        kExitProblems}));
    CheckFile(problems, "vat03.txt", asAGroupFile);
    CheckFile(problems, "vat04.txt", "3 ; ; ; ;0.5 ; ; ;1 ;\n");
    return problems;
}
