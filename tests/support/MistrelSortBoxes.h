/*
 * Stages a small folder for each case, runs Mistrel through the driver, and compares what it
 * showed and how it ended with a MistrelOutcome by way of Differences; the files left on disk are
 * checked after that, as they hold the result only once the run has ended. Each case passes
 * OkTimes the number of boxes it expects. A case returns its problems as text, and an empty list
 * means that it passed. The folder must hold no group files from an earlier case, since several
 * cases check that one is absent.
 */
#pragma once

#include "Files/CommitFile.h"
#include "Files/ExitStatus.h"
#include "Files/FileIdentity.h"
#include "MistrelOutcome.h"
#include "Text/ShellWord.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

// Mistrel sorting the results table of the working folder, the same behaviour on every target:
// the boxes that say what the sort did, what a malformed table or a group file in the way
// changes (nothing: the last box is a warning, and the status 2) and what became of a sort that
// a crash cut short. The status is the batch tool's: 0 sorted, 1 records skipped, 2 nothing
// written.

inline std::vector<std::string> WithATableOnlyTheCompletionBox(MistrelDriver& mistrel) {
    WriteFile("Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
    // The outcome names nothing but the box, so the defaults of MistrelOutcome are checked too: no
    // open dialog, status 0, the window made but not shown, and work done in the current folder.
    std::vector<std::string> problems =
        Differences(mistrel.Run({}, OkTimes(1)),
                    {{Shown("information", SortedBox(1, 0, std::filesystem::current_path()))}});
    CheckFile(problems, "vat03.txt", kGroup3Line);
    // Group 15 has no record in the table, so its file must read as empty.
    CheckFile(problems, "vat15.txt", "");
    return problems;
}

inline std::vector<std::string> MalformedTableIsNamedAndNothingWritten(MistrelDriver& mistrel) {
    WriteFile("Testdata.txt", "header\n" + ResultsRecord(3, "-10") + "1 2 x w 2 w w w w w 1\n");
    std::vector<std::string> problems = Differences(
        mistrel.Run({}, OkTimes(2)),
        {{Shown("error", FullPathOf("Testdata.txt") +
                             ":3: field 3 is \"x\", which is not an integer; a record is 11 "
                             "fields separated by white space, of which 1, 2 and 3 are integers "
                             "and 5 and 11 numbers; no group file was changed"),
          Shown("warning", NothingSortedBox())},
         0,
         kExitNothingDone});
    CheckExists(problems, "vat03.txt", false);
    return problems;
}

inline std::vector<std::string>
MalformedTableAfterSkippedRecordsIsNamedByItsReason(MistrelDriver& mistrel) {
    std::string table = "header\n";
    for (int i = 0; i < 12; ++i)
        table += ResultsRecord(20 + i, "2");
    WriteFile("Testdata.txt", table + "1 2 3 w 2 w w w w w 0,5\n");
    // The first box must give the malformed record alone: a list of the skipped records there
    // would hide why nothing was sorted.
    std::vector<std::string> problems = Differences(
        mistrel.Run({}, OkTimes(2)),
        {{Shown("error", FullPathOf("Testdata.txt") +
                             ":14: field 11 (value) is \"0,5\", which is not a number (a "
                             "decimal comma? numbers need a full stop); a record is 11 fields "
                             "separated by white space, of which 1, 2 and 3 are integers and 5 "
                             "and 11 numbers; no group file was changed"),
          Shown("warning", NothingSortedBox())},
         0,
         kExitNothingDone});
    // Field 2 of the malformed record is 2, so vat02.txt is the file it would have gone to.
    CheckExists(problems, "vat02.txt", false);
    return problems;
}

// The first ten skipped, then how many more, and how to list them all: the batch tool's command,
// quoted for the system's shell, for Testdata.txt; for a table of another name, which the batch
// tool does not read, what to do instead.
inline std::vector<std::string> SkippedRecordsAreListed(MistrelDriver& mistrel) {
    std::string table = "header\n" + ResultsRecord(3, "-10");
    for (int i = 0; i < 12; ++i)
        table += ResultsRecord(20 + i, "2");
    const std::string toListThemAll =
        ". To list them all, sort the table again from a shell, into the same group files:\n"
        "velmora -C " +
        ShellWord(Utf8(std::filesystem::current_path())) + " sort";
    const std::string notTheBatchTools =
        ". The batch tool velmora lists them all, but it sorts only a table named Testdata.txt: "
        "copy the table under that name into a folder of its own, and sort it there with "
        "velmora sort.";
    std::vector<std::string> problems;
    // The loop variable is a std::string, not a pointer, so that the comparisons with == below
    // compare characters and + joins text.
    for (const std::string name : {"Testdata.txt", "results_week1.txt"}) {
        WriteFile(name, table);
        std::string list = "Some records of " + FullPathOf(name) + " were skipped:";
        for (int i = 0; i < 10; ++i)
            list += "\n" + name + ":" + std::to_string(i + 3) +
                    ": record skipped: field 2 (group) is " + std::to_string(20 + i) +
                    ", outside 1 to 15";
        list += "\nand 2 more" + (name == "Testdata.txt" ? toListThemAll : notTheBatchTools);
        // In the second pass Testdata.txt is still in the folder, so the boxes must name the table
        // given as the argument and not the one found without it.
        const std::vector<std::string> arguments =
            name == "Testdata.txt" ? std::vector<std::string>() : std::vector<std::string>{name};
        AddAll(problems, name,
               Differences(
                   mistrel.Run(arguments, OkTimes(2)),
                   {{Shown("error", list),
                     Shown("information", SortedBox(1, 12, std::filesystem::current_path(), name))},
                    0,
                    kExitProblems}));
        CheckFile(problems, "vat03.txt", kGroup3Line);
        // Without this the second pass could find the first one's vat03.txt and pass its check
        // without having written it.
        std::filesystem::remove("vat03.txt");
    }
    return problems;
}

// A table without records must not empty the group files, although a sort with records does so for
// groups that got none. The status expected is kExitProblems, not kExitNothingDone.
inline std::vector<std::string> TableWithoutRecordsChangesNoGroupFile(MistrelDriver& mistrel) {
    WriteFile("Testdata.txt", "header only\n");
    WriteFile("vat01.txt", "old");
    std::vector<std::string> problems = Differences(
        mistrel.Run({}, OkTimes(1)), {{Shown("warning", NoRecordsBox())}, 0, kExitProblems});
    CheckFile(problems, "vat01.txt", "old");
    CheckExists(problems, "vat02.txt", false);
    return problems;
}

inline std::vector<std::string> AGroupFileInTheWayChangesNoGroupFile(MistrelDriver& mistrel) {
    WriteFile("Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
    WriteFile("vat01.txt", "old");
    // A folder under the group file's name cannot be replaced by a file. Groups 1 and 2 come
    // before it, so the checks below would show a sort that had replaced files in order until it
    // met the obstacle.
    std::filesystem::create_directory("vat03.txt");
    std::vector<std::string> problems =
        Differences(mistrel.Run({}, OkTimes(2)),
                    {{Shown("error", kGroupFileInTheWayBox), Shown("warning", NothingSortedBox())},
                     0,
                     kExitNothingDone});
    CheckFile(problems, "vat01.txt", "old");
    CheckExists(problems, "vat02.txt", false);
    return problems;
}

// What a crash left of a sort is settled before the next one sorts, and a box says how.
inline std::vector<std::string>
LeftoversOfASortCutShortBeforeItsCommitAreUndone(MistrelDriver& mistrel) {
    WriteFile("Testdata.txt", "header\n" + ResultsRecord(3, "-10"));
    WriteFile("vat03.txt", "old");
    // A staged file with no commit file beside it marks a sort that had not reached its commit, so
    // it must be removed and its content never used. The next file lacks the part from .~ on, and
    // must be kept as the user's own.
    WriteFile("vat03.txt.~99-0000abcd.new", "half");
    WriteFile("vat03.txt.new", "not ours");
    std::vector<std::string> problems = Differences(
        mistrel.Run({}, OkTimes(2)),
        {{Shown("information", "The last sort was cut short before it had replaced the group "
                               "files; it has been undone, and vat01.txt to vat15.txt are as "
                               "they were before it."),
          Shown("information", SortedBox(1, 0, std::filesystem::current_path()))}});
    CheckFile(problems, "vat03.txt", kGroup3Line);
    CheckExists(problems, "vat03.txt.~99-0000abcd.new", false);
    CheckFile(problems, "vat03.txt.new", "not ours");
    return problems;
}

// Stages a commit stopped between two files: vat02.txt is already in place, while vat01.txt still
// holds the old text with its new text waiting in a staged file. The table has no records, so the
// sort that follows changes no group file and the contents checked at the end come from the
// completion.
inline std::vector<std::string> ACommitThatACrashCutShortIsCompleted(MistrelDriver& mistrel) {
    WriteFile("Testdata.txt", "header only\n");
    WriteFile("vat01.txt", "old");
    WriteFile("vat01.txt.~99-0000abcd.old", "old");
    WriteFile("vat02.txt", "new 2");
    WriteFile("vat01.txt.~99-0000abce.new", "new 1");
    const std::optional<FileIdentity> first = IdentityOf("vat01.txt.~99-0000abce.new");
    // The identity is taken under the final name, because the staged name
    // vat02.txt.~99-0000abcf.new that the commit file lists is already gone.
    const std::optional<FileIdentity> second = IdentityOf("vat02.txt");
    if (!first || !second)
        return {"the files of the commit have no identity"};
    // Each line holds, between tabs, the group file, its staged file, its backup, and the device
    // and file numbers of the new content. The backup of vat02.txt is empty, as no such file was
    // there before.
    WriteFile(TCommitFile::kName,
              "staged files 1\nvat01.txt\tvat01.txt.~99-0000abce.new\tvat01.txt.~99-0000abcd.old"
              "\t" +
                  std::to_string(first->device) + "\t" + std::to_string(first->file) +
                  "\nvat02.txt\tvat02.txt.~99-0000abcf.new\t\t" + std::to_string(second->device) +
                  "\t" + std::to_string(second->file) + "\nend\n");
    std::vector<std::string> problems = Differences(
        mistrel.Run({}, OkTimes(2)),
        {{Shown("information", "The last sort was cut short while it replaced the group files; "
                               "it has now been completed, and vat01.txt to vat15.txt hold its "
                               "results."),
          Shown("warning", NoRecordsBox())},
         0,
         kExitProblems});
    CheckFile(problems, "vat01.txt", "new 1");
    CheckFile(problems, "vat02.txt", "new 2");
    // Three entries mean that the staged file, the backup and the commit file itself are all gone
    // after the completion.
    if (std::distance(std::filesystem::directory_iterator("."),
                      std::filesystem::directory_iterator()) != 3)
        problems.push_back("the folder holds other files than Testdata.txt, vat01.txt and "
                           "vat02.txt");
    return problems;
}

inline std::vector<std::string> HeaderLineThatReadsAsARecordIsListed(MistrelDriver& mistrel) {
    WriteFile("Testdata.txt", kHeaderlessTable);
    // The header line is reported as an error and the status is kExitProblems, yet the second box
    // counts one record sorted and none skipped.
    std::vector<std::string> problems =
        Differences(mistrel.Run({}, OkTimes(2)),
                    {{Shown("error", HeaderlessBox()),
                      Shown("information", SortedBox(1, 0, std::filesystem::current_path()))},
                     0,
                     kExitProblems});
    CheckFile(problems, "vat03.txt", "3 ; ;2 ; ; ; ; ;4 ;\n");
    return problems;
}
