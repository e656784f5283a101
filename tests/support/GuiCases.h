#pragma once

#include <string>
#include <vector>

// What the GUI suites of every backend give the two programs and expect of them alike: the
// texts of the message boxes, a run file and a results record, and the case tables they share.

// The title of every box: the application title both programs set.
inline const char* const kBoxTitle = "Velmora";

// Corvell's boxes.
inline const char* const kInsufficientInfo = "Unable to process, insufficient info!!";
inline const char* const kFinishedProcessing = "Finished processing.";
// Mistrel's boxes.
inline const char* const kNoResultsTable = "Unable to open input file.";
inline const char* const kProcessingComplete = "File processing complete.";

// A run file for Corvell: a header and eight peak lines.
inline const std::string kRunFile =
    "header\n1 1 1\n2 2 2\n3 3 3\n4 4 4\n5 5 5\n6 6 6\n7 7 7\n8 8 8\n";

// A record of Mistrel's results table for group and level, of value 0.5. Group 3 at level -10
// becomes the line "3 ; ;0.5 ; ; ; ; ;1 ;" of vat03.txt.
inline std::string ResultsRecord(int group, const char* level) {
    return "1 " + std::to_string(group) + " 3 w " + level + " w w w w w 0.5\n";
}

// Corvell's index boxes holding text that is not an integer, and the text of the error box.
struct ConversionCase {
    const char* name;
    const char* start;
    const char* end;
    const char* message;
};

inline const std::vector<ConversionCase> kConversionCases = {
    {"Start", "abc", "90", "'abc' is not a valid integer value."},
    {"BothTheEndBoxs", "abc", "xyz", "'xyz' is not a valid integer value."},
};

// Corvell's text boxes, in each of which Enter presses Process.
inline const std::vector<const char*> kTextBoxes = {"Edit3", "Edit1", "Edit2"};
