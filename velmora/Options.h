#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

// The options of the command line: the one description that the parser takes them by and the
// help (and so the manual page) lists them from.
struct Option {
    enum class Id {
        Folder,
        Jobs,
        Format,
        Replace,
        Summary,
        Chart,
        Limits,
        MaxRsd,
        Follow,
        Settle,
        Idle,
        Resume,
        Quiet,
        Help,
        Version
    };
    // The commands that take an option, as bits; Help and Version stand alone.
    enum Commands : unsigned { kAlone = 0, kTabulate = 1, kSort = 2, kSummary = 4 };

    Id id = Id::Help;
    std::string_view shortName = {}; // "-C"; empty when it has none
    std::string_view longName = {};  // "--jobs"; empty when it has none
    std::string_view value = {};     // the value it takes, as the help names it ("N"); empty: none
    std::string_view needs = {};     // a missing value, as its message names it: "a number"
    std::string_view valueForm = {}; // the value as that message shows it; empty: as the help does
    std::string_view text = {};      // what it does, as the help says it
    unsigned commands = kAlone;      // the Commands that take it
    bool inUsage = true;             // named on the usage lines of its commands
    // Names it is known by on this system besides: the first is listed with the others, the
    // rest said after the text.
    std::array<std::string_view, 3> otherNames = {};
};

// Every option, in the order the help lists them.
std::span<const Option> Options();

// Whether text is word: on Windows in any case, as its own commands take their words.
bool SameWord(std::string_view text, std::string_view word);

// The length of the name by which argument gives option, 0 when it does not. An option without
// a value is given by one of its names alone. One with a value by its short name, the value
// after it or in the next argument ("-j8", "-j 8"), or by its long name alone or with "=" and
// the value ("--jobs 8", "--jobs=8").
std::size_t OptionNameLength(const Option& option, std::string_view argument);

// The option that argument gives, with the length of its name; nullptr when it gives none.
const Option* OptionGiven(std::string_view argument, std::size_t& nameLength);

// The name by which messages name option: its short name if it has one ("-j").
std::string_view MainName(const Option& option);
