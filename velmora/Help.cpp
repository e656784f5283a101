/*
 * Makes the help texts from the table that Options() returns, so that an option's names, value and
 * text are taken from one place. HelpText joins the usage lines, the fixed text on the commands,
 * the list of options and the exit statuses; CommandHelp gives one usage line and the options that
 * command takes. Both go through UsageLine and OptionList, which measures the names first and then
 * wraps each text beside them. The fixed text is broken into lines by hand, so a change to it must
 * keep to the width by itself.
 */
#include "Help.h"

#include <algorithm>
#include <sstream>

namespace {

// The columns that an option's lines fill at most, some short of the 79 that every line of the
// help keeps within, so that the texts end ragged but well inside an 80-column console.
constexpr std::size_t kOptionWidth = 77;
constexpr char kOptionsHeading[] = "Options, anywhere on the line:\n";

// A command as its usage line ends.
struct Form {
    Option::Commands command;
    const char* words;
};

// HelpText takes these rows by position, 0 to 2, while CommandHelp searches them by command. A new
// row needs its own usage line in HelpText; a changed order changes the order of the usage lines
// there.
constexpr Form kForms[] = {{Option::kTabulate, "tabulate START END OUTPUT"},
                           {Option::kSummary, "summary START END OUTPUT"},
                           {Option::kSort, "sort"}};

// option.commands is a set of bits, one option serving several commands, so the test is for a
// shared bit and not for equality.
bool TakenBy(const Option& option, Option::Commands command) {
    return (option.commands & command) != 0;
}

// "Usage: velmora [-C DIR] [-q] sort": lead, then the options that the usage names.
std::string UsageLine(const char* lead, const Form& form) {
    std::string line = std::string(lead) + "velmora ";
    // An option with a value shows both in its brackets, as [-C DIR]; one without shows the name
    // alone, as [-q]. The space after each bracket parts it from the next one or from the
    // command's words.
    for (const Option& option : Options())
        if (option.inUsage && TakenBy(option, form.command))
            line += "[" + std::string(MainName(option)) +
                    (option.value.empty() ? "" : " " + std::string(option.value)) + "] ";
    return line + form.words + "\n";
}

// "-j, --jobs N": the names of an option as its list shows them, with its value.
std::string ListedNames(const Option& option) {
    std::string names;
    // The list shows the short name, the long name and the first of the other names, leaving out
    // the empty ones. ListedText takes up the other names from the second on, so the two must
    // agree on where the split lies.
    for (std::string_view name : {option.shortName, option.longName, option.otherNames[0]})
        if (!name.empty())
            names += (names.empty() ? "" : ", ") + std::string(name);
    return option.value.empty() ? names : names + " " + std::string(option.value);
}

// What an option does, with the names not listed: "show this help (-? and /help too)".
std::string ListedText(const Option& option) {
    std::string others;
    for (auto name = option.otherNames.begin() + 1; name != option.otherNames.end(); ++name)
        if (!name->empty())
            others += (others.empty() ? "" : " and ") + std::string(*name);
    return std::string(option.text) + (others.empty() ? "" : " (" + others + " too)");
}

// text in lines of at most kOptionWidth columns, the first after column indent, the rest
// indented to it.
std::string Wrapped(const std::string& text, std::size_t indent) {
    // Reading word by word turns any run of spaces or line breaks in text into a single space or a
    // new line of the list. An empty text still gives its line end.
    std::istringstream words(text);
    std::string wrapped;
    std::size_t column = indent;
    for (std::string word; words >> word;) {
        // The 1 is the space before the word: at column 70 a word of 6 ends at 77 and stays, one
        // of 7 would reach 78 and moves down. A word that is first on its line is never moved, so
        // one too long for the width runs over it and leaves no blank line behind.
        if (column > indent && column + 1 + word.size() > kOptionWidth) {
            wrapped += "\n" + std::string(indent, ' ');
            column = indent;
        }
        if (column > indent) {
            wrapped += ' ';
            ++column;
        }
        wrapped += word;
        column += word.size();
    }
    return wrapped + "\n";
}

// The list of the options that listed chooses, their texts in one column.
template <typename Choice> std::string OptionList(Choice listed) {
    // The widest names are sought among the listed options only, so a command's own help may have
    // a narrower column than the whole help. listed must answer the same in both loops, or the
    // padding below could fall under zero and wrap round as an unsigned number.
    std::size_t widest = 0;
    for (const Option& option : Options())
        if (listed(option))
            widest = std::max(widest, ListedNames(option).size());
    // Two spaces before the names and at least two after them. With a widest entry of 20 the texts
    // start after column 24, and "-j, --jobs N", 12 long, gets 10 spaces of padding.
    const std::size_t indent = 2 + widest + 2;
    std::string list = kOptionsHeading;
    for (const Option& option : Options())
        if (listed(option)) {
            const std::string names = "  " + ListedNames(option);
            list += names + std::string(indent - names.size(), ' ') +
                    Wrapped(ListedText(option), indent);
        }
    return list;
}

} // namespace

std::string HelpText() {
    // The leads "Usage: " and "   or: " are both seven characters long, which keeps the commands
    // under one another.
    std::string help = UsageLine("Usage: ", kForms[0]) + UsageLine("   or: ", kForms[1]) +
                       UsageLine("   or: ", kForms[2]) +
                       "   or: velmora help | --help | --version\n"
                       "Peak tabulation and results sorting for Velmora's lab data files.\n"
                       "\n"
                       "Commands:\n"
                       "  tabulate START END OUTPUT  write the peak report of the run files "
                       "START.txt\n"
                       "                             to END.txt to OUTPUT ('-': standard "
                       "output)\n"
                       "  summary START END OUTPUT   write their summary to OUTPUT: per peak n, "
                       "mean,\n"
                       "                             SD, %RSD, min, max, limits, runs outside\n"
                       "  sort                       sort Testdata.txt into the group files "
                       "vat01.txt\n"
                       "                             to vat15.txt\n"
                       "  help                       show this help\n"
                       "\n";
    help += OptionList([](const Option&) { return true; });
    // The shared text stops in the middle of a line, and the platform's part goes on from there.
    // The two pieces have to be counted together when either is reworded.
    return help + "\n"
                  "START and END are integers from -2147483648 to 2147483647. An existing OUTPUT\n"
                  "is replaced only when it is empty or a peak report (a summary: a summary).\n"
                  "Problems go to standard error, one per line; run files in a row with the same\n"
                  "problem share a line. The limits are mean +/- 2 SD (warning) and +/- 3 SD\n"
                  "(action), of the range itself or of the --limits summary.\n"
                  "\n"
                  "Exit status: 0 when everything was read and written, 1 when the job was done\n"
                  "with problems, 3 when it was done but a %RSD is above --max-rsd (problems or\n"
                  "none), 2 when the job was not done (nothing was written, or only the rows\n"
                  "that the last line names), "
#ifdef _WIN32
                  "130 when Ctrl-C or Ctrl-Break stopped the job\n"
                  "after the row or record it was writing (the last line on standard error then\n"
                  "says what it left), 141 without a word when the reader of standard output\n"
                  "closed it early (| more). Commands and options may be typed in any case.\n";
#else
                  "130, 143 or 129 when Ctrl-C, SIGTERM or SIGHUP\n"
                  "stopped the job after the row or record it was writing (the last line on\n"
                  "standard error then says what it left), 141 without a word when the reader of\n"
                  "standard output closed it early (| head).\n";
#endif
}

std::string CommandHelp(Option::Commands command) {
    // The result is used without a test for the end, so command must be exactly one of the values
    // in kForms; several joined bits would match no row.
    const Form* form = std::find_if(std::begin(kForms), std::end(kForms),
                                    [command](const Form& f) { return f.command == command; });
    return UsageLine("Usage: ", *form) + "\n" +
           OptionList([command](const Option& option) { return TakenBy(option, command); });
}
