/*
 * Holds the command line's options as one constant table and matches arguments against it.
 * OptionGiven goes through the table in order and asks OptionNameLength about each entry; the
 * answer, a length or 0, both settles the match and tells where a value written in the same
 * argument begins. Names are compared through SameWord alone, so the platform's rule on upper and
 * lower case holds for short, long and other names alike. Nothing here changes the table, so the
 * functions can be called in any order.
 */
#include "Options.h"

#include <algorithm>
#include <cctype>

namespace {

using Id = Option::Id;
constexpr unsigned kReading = Option::kTabulate | Option::kSummary; // the jobs that read run files
// 5 | 2 = 7. Only -C and -q carry it, so they are the only options with the kSort bit.
constexpr unsigned kAll = kReading | Option::kSort;

// On Windows "/?", "-?" and "/help" ask for the help too, as they do of the system's own
// commands. Elsewhere they stay arguments: there "/?" is a path, and a shell pattern unquoted.
#ifdef _WIN32
constexpr std::array<std::string_view, 3> kHelpNames = {"/?", "-?", "/help"};
#else
// Three empty names, which OptionNameLength does not count as a match.
constexpr std::array<std::string_view, 3> kHelpNames = {};
#endif

// The order matters beyond the help: OptionGiven takes the first entry that matches. Whether value
// is empty decides how an argument is matched, so an option that is to take a value needs both
// value and needs. Fields left out keep their defaults from Option; those given must follow the
// order of its declaration.
constexpr Option kOptions[] = {
    {.id = Id::Folder,
     .shortName = "-C",
     .value = "DIR",
     .needs = "a folder",
     .text = "work in DIR as the current directory",
     .commands = kAll},
    {.id = Id::Jobs,
     .shortName = "-j",
     .longName = "--jobs",
     .value = "N",
     .needs = "a number",
     .text = "read N run files at once (default 32; 1: one after another)",
     .commands = kReading},
    {.id = Id::Format,
     .longName = "--format",
     .value = "F",
     .needs = "a format",
     .valueForm = "fixed|csv|tsv|long|xlsx",
     .text = "write the report as fixed (the fixed-width report), csv, tsv, long (CSV, a row "
             "per run and peak) or xlsx (a workbook); without it an OUTPUT ending in .csv, .tsv "
             "or .xlsx picks that format (summary: its OUTPUT's format, long as csv)",
     .commands = kReading},
    // Left off the usage line, which would not fit an 80-column console with it; a refusal to
    // replace a file names it.
    {.id = Id::Replace,
     .longName = "--replace",
     .text = "let OUTPUT replace a file that is not a peak report (a summary: not a "
             "summary)",
     .commands = kReading,
     .inUsage = false},
    {.id = Id::Summary,
     .longName = "--summary",
     .value = "FILE",
     .needs = "a file",
     .text = "write the summary too, from the same reading: each peak's figures, limits and "
             "the runs outside them (.csv or .tsv: that format)",
     .commands = Option::kTabulate,
     .inUsage = false},
    {.id = Id::Chart,
     .longName = "--chart",
     .value = "FILE",
     .needs = "a file",
     .text = "write the trend chart of the summary's figures too, as SVG: each peak's values "
             "across the runs with their limits",
     .commands = kReading,
     .inUsage = false},
    {.id = Id::Limits,
     .longName = "--limits",
     .value = "FILE",
     .needs = "a summary",
     .text = "judge the runs against the means and SDs of the earlier summary FILE instead of "
             "the range's own",
     .commands = kReading,
     .inUsage = false},
    {.id = Id::MaxRsd,
     .longName = "--max-rsd",
     .value = "P",
     .needs = "a percentage",
     .text = "name on standard error each series whose %RSD is above P, and end "
             "with status 3",
     .commands = kReading,
     .inUsage = false},
    {.id = Id::Follow,
     .longName = "--follow",
     .text = "write each row as soon as its run file is complete, waiting for the run files "
             "that the instrument is still to write, until END; a workbook OUTPUT is put in "
             "its place, whole, with the rows so far, each time it waits",
     .commands = Option::kTabulate,
     .inUsage = false},
    {.id = Id::Settle,
     .longName = "--settle",
     .value = "SEC",
     .needs = "a number of seconds",
     .text = "with --follow: take a run file as complete once it reads whole and its size and "
             "time have stayed the same for SEC seconds (default 2)",
     .commands = Option::kTabulate,
     .inUsage = false},
    {.id = Id::Idle,
     .longName = "--idle",
     .value = "MIN",
     .needs = "a number of minutes",
     .text = "with --follow: end with status 1 once no run file has become complete for MIN "
             "minutes (default: wait until END)",
     .commands = Option::kTabulate,
     .inUsage = false},
    {.id = Id::Resume,
     .longName = "--resume",
     .text = "keep the rows of OUTPUT, a report of this range and format that a stop cut "
             "short, and go on after them",
     .commands = Option::kTabulate,
     .inUsage = false},
    {.id = Id::Quiet,
     .shortName = "-q",
     .longName = "--quiet",
     .text = "write only the summary and the last line on standard error",
     .commands = kAll},
    {.id = Id::Help,
     .shortName = "-h",
     .longName = "--help",
     .text = "show this help",
     .inUsage = false,
     .otherNames = kHelpNames},
    {.id = Id::Version, .longName = "--version", .text = "show the version", .inUsage = false},
};

// Whether argument begins with prefix, as SameWord compares.
bool StartsWith(std::string_view argument, std::string_view prefix) {
    // substr stops at the end of a short argument, so "-" against "-j" compares one character with
    // two and is no match.
    return SameWord(argument.substr(0, prefix.size()), prefix);
}

} // namespace

std::span<const Option> Options() {
    // The table lasts as long as the program, so the span and pointers to its entries stay valid.
    return kOptions;
}

bool SameWord(std::string_view text, std::string_view word) {
#ifdef _WIN32
    // The sizes must be compared first: std::equal reads as many characters of word as text has,
    // and would run past the end of a shorter word.
    return text.size() == word.size() &&
           std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
               // std::tolower is undefined for negative values other than EOF, which bytes of
               // UTF-8 names can be where char is signed.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
#else
    return text == word;
#endif
}

std::size_t OptionNameLength(const Option& option, std::string_view argument) {
    const auto named = [argument](std::string_view name) {
        // An empty name stands for one the option lacks, so it matches nothing, not even an empty
        // argument.
        return !name.empty() && SameWord(argument, name);
    };
    // Without a value the whole argument must be the name: "-q" gives 2, while "-qh" and
    // "--quiet=1" give 0.
    if (option.value.empty()) {
        const bool given = named(option.shortName) || named(option.longName) ||
                           std::any_of(option.otherNames.begin(), option.otherNames.end(), named);
        return given ? argument.size() : 0;
    }
    // Whatever follows the short name is left as the value: "-j8" gives 2 and leaves "8", "-j=8"
    // leaves "=8". "--jobs" does not match here, as its second character is a dash.
    if (!option.shortName.empty() && StartsWith(argument, option.shortName))
        return option.shortName.size();
    if (named(option.longName))
        return option.longName.size();
    // The size test keeps the index inside the argument. "--jobs=8" gives 6 + 1 = 7, so the value
    // starts at index 7; "--jobs=" gives 7 too, with an empty value, and "--jobs8" gives 0.
    const bool withEquals = !option.longName.empty() && argument.size() > option.longName.size() &&
                            argument[option.longName.size()] == '=' &&
                            StartsWith(argument, option.longName);
    return withEquals ? option.longName.size() + 1 : 0;
}

// nameLength is overwritten at each entry tried, so it ends as the length for the option returned,
// or 0 with nullptr.
const Option* OptionGiven(std::string_view argument, std::size_t& nameLength) {
    for (const Option& option : kOptions)
        if ((nameLength = OptionNameLength(option, argument)) != 0)
            return &option;
    return nullptr;
}

std::string_view MainName(const Option& option) {
    // Each entry of the table has a short or a long name, so for these the result is never empty.
    return option.shortName.empty() ? option.longName : option.shortName;
}
