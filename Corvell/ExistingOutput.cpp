#include "ExistingOutput.h"

#include "ReportFormat.h"

#include "Files/FullPath.h"
#include "Files/InputFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr ReportFormat kFormats[] = {ReportFormat::Fixed, ReportFormat::Csv, ReportFormat::Tsv,
                                     ReportFormat::Long};

// Enough of a file's start to hold the longest first line and its line end.
std::size_t StartLength() {
    std::size_t longest = 0;
    for (const ReportFormat format : kFormats)
        longest = std::max(longest, FirstLineOf(format).size());
    return longest + 2;
}

} // namespace

bool BeginsAsReport(std::string_view text) {
    for (const ReportFormat format : kFormats) {
        const std::string_view line = FirstLineOf(format);
        if (text.substr(0, line.size()) != line)
            continue;
        const std::string_view rest = text.substr(line.size());
        if (rest.empty() || rest[0] == '\n' || rest[0] == '\r')
            return true;
    }
    return false;
}

ExistingOutput LookAtExistingOutput(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(OpeningPath(path), error))
        return {};
    TInputFile file;
    switch (file.Open(path)) {
    case TInputFile::Opening::Opened:
        break;
    case TInputFile::Opening::Unopenable:
        return {ExistingOutput::Kind::Unreadable, file.Why()};
    case TInputFile::Opening::Folder:
    case TInputFile::Opening::NotRegularFile:
        return {}; // no longer a file: written to, or refused, as it is
    }
    std::string start(StartLength(), '\0');
    std::size_t length = 0;
    while (length < start.size()) {
        const std::ptrdiff_t read = file.Read(&start[length], start.size() - length);
        if (read < 0)
            return {ExistingOutput::Kind::Unreadable, file.Why()};
        if (read == 0)
            break;
        length += static_cast<std::size_t>(read);
    }
    start.resize(length);
    if (start.empty() || BeginsAsReport(start))
        return {};
    return {ExistingOutput::Kind::NotReport, {}};
}
