#include "RunFile.h"

#include "Text/FullPath.h"
#include "Text/Utf16.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <sstream>

namespace {

const char* const kFolderMessage = "is a folder, not a run file";

bool IsFolder(const std::string& name) {
    std::error_code ignored;
    return std::filesystem::is_directory(PathFromUtf8(name), ignored);
}

void FillWithNan(PeakNumbers& numbers) {
    numbers.fill(std::numeric_limits<double>::quiet_NaN());
}

// Puts the numbers into fields as a report row shows them. to_chars is defined to give the
// text of the stream's insertion, at a fraction of the cost.
void FormatNumbers(const PeakNumbers& numbers, NumberFields& fields) {
    char* field = fields.data();
    for (double number : numbers) {
        char text[32];
        const char* const end =
            std::to_chars(text, text + sizeof text, number, std::chars_format::general, 6).ptr;
        const auto length = static_cast<std::size_t>(end - text);
        std::fill_n(field, kNumberWidth - length, ' ');
        std::copy(static_cast<const char*>(text), end, field + kNumberWidth - length);
        field += kNumberWidth;
    }
}

// Reads a run file saved as UTF-16 as its text. It is read in binary mode, so that no line end
// or end-of-file byte is translated on the way.
void ReadUtf16RunFile(std::ifstream& in, const std::string& name, Utf16Order order,
                      PeakNumbers& numbers, RunFileRead& read) {
    FillWithNan(numbers);
    in.open(PathFromUtf8(name), std::ios::binary);
    std::string text;
    int badLine = 0;
    const std::string broken =
        in.is_open() ? ReadUtf16(*in.rdbuf(), order, text, badLine) : "could not be read";
    in.close();
    in.clear();
    if (!broken.empty())
        return read.problems.push_back({name, badLine, broken});
    std::istringstream textStream(std::move(text));
    ReadPeakNumbers(textStream, numbers, [&](const PeakReadError& error) {
        read.problems.push_back({name, error.line, error.message});
    });
}

// Reads the numbers of the run file called name into numbers, and its problems into read.
void ReadNumbers(std::ifstream& in, const std::string& name, PeakNumbers& numbers,
                 RunFileRead& read) {
    in.open(PathFromUtf8(name));
    if (!in.is_open()) {
        FillWithNan(numbers);
        const std::string why = ErrorText(errno);
        read.problems.push_back(
            {name, 0, IsFolder(name) ? kFolderMessage : "cannot be opened: " + why});
        in.clear();
        return;
    }
    // Opening a folder succeeds here, and reading it then fails: name the folder instead.
    const PeakErrorHandler report = [&](const PeakReadError& error) {
        const bool folder = error.line == 0 && IsFolder(name);
        read.problems.push_back(folder ? Problem{name, 0, kFolderMessage}
                                       : Problem{name, error.line, error.message});
    };
    const Utf16Order order = TakeUtf16Mark(*in.rdbuf());
    if (order == Utf16Order::None && StartLooksLikeUtf16WithoutMark(*in.rdbuf())) {
        FillWithNan(numbers);
        read.problems.push_back({name, 0, kUtf16WithoutMark});
    } else if (order == Utf16Order::None) {
        ReadPeakNumbers(in, numbers, report);
    }
    in.close();
    in.clear(); // each run file is read on its own
    if (order != Utf16Order::None)
        ReadUtf16RunFile(in, name, order, numbers, read);
}

} // namespace

void ReadRunFile(std::ifstream& in, const std::string& name, RunFileRead& read) {
    read.problems.clear();
    PeakNumbers numbers;
    ReadNumbers(in, name, numbers, read);
    FormatNumbers(numbers, read.numbers);
}

std::string ErrorText(int error) {
    // strerror may share one buffer between threads.
    static std::mutex sharedBuffer;
    const std::lock_guard<std::mutex> lock(sharedBuffer);
    return std::strerror(error);
}
