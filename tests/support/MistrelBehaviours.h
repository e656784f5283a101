/*
 * Gathers the checks of the included headers into one list of names and callables, so that a
 * target's suite can run them all over its own MistrelDriver. A check drives Mistrel through that
 * driver and compares the boxes, the exit status and the group files with what it expects; an
 * empty result means that it passed.
 */
#pragma once

#include "MistrelFolderArgument.h"
#include "MistrelLongSort.h"
#include "MistrelOpenDialog.h"
#include "MistrelSortBoxes.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Every behaviour of Mistrel's start-up that the targets check alike, by name: each runs in a
// fresh working folder over a target's driver and returns what went otherwise than it says.
struct MistrelBehaviour {
    std::string name;
    // The checks use relative names, such as creating "data" or expecting no vat03.txt, so files
    // left by an earlier check could change the result.
    std::function<std::vector<std::string>(MistrelDriver&)> check;
};

// Streams the name alone, since a std::function has no text form of its own.
inline std::ostream& operator<<(std::ostream& out, const MistrelBehaviour& behaviour) {
    return out << behaviour.name;
}

inline std::vector<MistrelBehaviour> MistrelBehaviours() {
    std::vector<MistrelBehaviour> behaviours = {
        {"WithATableOnlyTheCompletionBox", WithATableOnlyTheCompletionBox},
        {"MalformedTableIsNamedAndNothingWritten", MalformedTableIsNamedAndNothingWritten},
        {"MalformedTableAfterSkippedRecordsIsNamedByItsReason",
         MalformedTableAfterSkippedRecordsIsNamedByItsReason},
        {"SkippedRecordsAreListed", SkippedRecordsAreListed},
        {"TableWithoutRecordsChangesNoGroupFile", TableWithoutRecordsChangesNoGroupFile},
        {"AGroupFileInTheWayChangesNoGroupFile", AGroupFileInTheWayChangesNoGroupFile},
        {"LeftoversOfASortCutShortBeforeItsCommitAreUndone",
         LeftoversOfASortCutShortBeforeItsCommitAreUndone},
        {"ACommitThatACrashCutShortIsCompleted", ACommitThatACrashCutShortIsCompleted},
        {"HeaderLineThatReadsAsARecordIsListed", HeaderLineThatReadsAsARecordIsListed},
        {"WithoutATableTheDialogCancelledThenTwoBoxes",
         WithoutATableTheDialogCancelledThenTwoBoxes},
        {"TablePickedInTheDialogIsSortedInItsFolder", TablePickedInTheDialogIsSortedInItsFolder},
        {"ATableOfAnyNamePickedIsSortedBesideIt", ATableOfAnyNamePickedIsSortedBesideIt},
        {"TablesOfAnyNameGiven", TablesOfAnyNameGiven},
        {"FoldersBeyondAsciiGiven", FoldersBeyondAsciiGiven},
        {"ClosingTheWindowDuringALongSortChangesNoGroupFile",
         ClosingTheWindowDuringALongSortChangesNoGroupFile},
    };
    // Each folder case becomes a behaviour of its own: "MissingFolder" gives
    // "FolderArgumentMissingFolder". The lambda holds a copy of the case, which adapts the
    // two-argument FolderArgument to the signature of check.
    for (const FolderArgumentCase& c : kMistrelFolderCases)
        behaviours.push_back({std::string("FolderArgument") + c.name,
                              [c](MistrelDriver& mistrel) { return FolderArgument(mistrel, c); }});
    return behaviours;
}
