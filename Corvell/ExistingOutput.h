#pragma once

#include <string>
#include <string_view>

// What stands at a report's path before the report is written.
struct ExistingOutput {
    enum class Kind {
        Replaceable, // nothing, an empty file, a peak report, or no regular file (a device,
                     // a FIFO, a folder): written to as it is
        NotReport,   // a regular file that does not begin as a peak report
        Unreadable,  // a regular file whose start cannot be read: why says so
    };
    Kind kind = Kind::Replaceable;
    std::string why; // the system's reason, for Unreadable
};

// Looks at the start of the file at path (UTF-8).
ExistingOutput LookAtExistingOutput(const std::string& path);

// Whether text, the start of a file, begins as a peak report: its first line is that of a
// report of one of the formats.
bool BeginsAsReport(std::string_view text);
