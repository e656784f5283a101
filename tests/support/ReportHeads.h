#pragma once

#include <string>

// The head of a fixed-width report of start to end, as an earlier run wrote it: the title block
// and the header row, each line ended with lineEnd.
inline std::string FixedReportHead(int start, int end, const std::string& lineEnd = "\n") {
    std::string header = "File ID";
    for (int peak = 1; peak <= 8; ++peak) {
        const std::string label = "Peak " + std::to_string(peak);
        header.append((peak == 1 ? 45 : 40) - label.size(), ' ') += label;
    }
    return "*****     Output HPLC Data      *****" + lineEnd + lineEnd +
           "Start File Index:   " + std::to_string(start) + lineEnd +
           "End File Index:     " + std::to_string(end) + lineEnd + lineEnd + header + lineEnd;
}

// The header row of a wide table as runs wrote it before the column Problem, without its line
// end: "Run,Peak 1 retention time,Peak 1 area,...,Peak 8 area", or separated by tabs.
inline std::string TableHeaderBeforeProblems(char separator) {
    std::string header = "Run";
    for (int peak = 1; peak <= 8; ++peak)
        for (const char* name : {" retention time", " area"})
            header += separator + ("Peak " + std::to_string(peak)) + name;
    return header;
}

// The same of the long table.
inline const std::string kLongHeaderBeforeProblems = "Run,Peak,Retention time,Area";
