#pragma once

#include "Files/OutputFile.h"

#include <string>
#include <string_view>

// What a regular file opened for the report holds before the report is written over it.
struct ExistingOutput {
    enum class Kind {
        Replaceable, // nothing, a peak report, or a workbook of ours
        NotReport,   // anything that does not begin as a whole peak report
        Unreadable,  // a file whose start cannot be read: why says so
    };
    Kind kind = Kind::Replaceable;
    std::string why; // the system's reason, for Unreadable
};

// What existing is, after the file's name: "exists and is not a peak report".
std::string ExistingOutputText(const ExistingOutput& existing);

// The question before the file at fullPath is replaced with the peak report; existing is what
// ExistingOutputText says of it.
std::string ReplaceQuestion(const std::string& fullPath, const std::string& existing);

// Looks at the start of report, a regular file open for the report.
ExistingOutput LookAtExistingOutput(TOutputFile& report);

// Whether text, the start of a file, begins as a peak report: with the whole head of a report
// of one of the formats (the fixed-width report's title block and header row, a table's header
// row, also as tables were written before their column Problem), its lines ended all alike, with
// LF or CR LF.
bool BeginsAsReport(std::string_view text);
