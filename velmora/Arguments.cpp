/*
 * Turns the words of the command line into a Request, or into a one-line message that says why it
 * cannot, and holds the help text. ParseArguments walks the words once, testing each against the
 * options in a fixed order; what no option claims becomes first the command's name and then the
 * command's arguments. Options with a value may use up the next word too, so OptionValue moves the
 * loop's own index. The name and the number of arguments are checked only after the walk, and not
 * at all when help or the version is asked for.
 */
#include "Arguments.h"

#include "Corvell/Data.h"
#include "Text/Numbers.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

using Job = Request::Job;

// The digit test lets a negative START or END through, as in "tabulate -5 10 -", and the size test
// lets "-" through as OUTPUT; it also keeps argument[1] within the text.
bool IsOption(std::string_view argument) {
    return argument.size() > 1 && argument[0] == '-' && !IsDigit(argument[1]);
}

// Whether text is name; on Windows in any case, as its own commands take their words.
bool Is(std::string_view text, std::string_view name) {
#ifdef _WIN32
    // The sizes are compared first because std::equal takes its length from text alone and would
    // read past the end of a shorter name.
    return text.size() == name.size() &&
           std::equal(text.begin(), text.end(), name.begin(), [](char a, char b) {
               // tolower is undefined for negative values other than EOF, which a plain char above
               // 127 may be; hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
#else
    return text == name;
#endif
}

// Whether argument begins with the name prefix, as Is compares.
bool StartsWith(std::string_view argument, std::string_view prefix) {
    // substr stops at the end of argument, so a shorter one, such as "-" against "-j", gives a
    // shorter text that Is refuses by its size.
    return Is(argument.substr(0, prefix.size()), prefix);
}

// On Windows "/?", "-?" and "/help" ask for the help too, as they do of the system's own
// commands. Elsewhere they stay arguments: there "/?" is a path, and a shell pattern unquoted.
bool IsHelpOption(std::string_view argument) {
#ifdef _WIN32
    if (argument == "/?" || argument == "-?" || Is(argument, "/help"))
        return true;
#endif
    // "-h" is compared exactly even on Windows: "-H" falls through to the unknown options and is
    // refused.
    return argument == "-h" || Is(argument, "--help");
}

// Serves both the command itself and the argument of "help", so a name added here is accepted in
// both places. The version has no command name, only its option.
std::optional<Job> JobNamed(std::string_view name) {
    if (Is(name, "tabulate"))
        return Job::Tabulate;
    if (Is(name, "sort"))
        return Job::Sort;
    if (Is(name, "help"))
        return Job::Help;
    return std::nullopt;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

constexpr int kMostJobs = 256;

// The N of -j N: an integer from 1 to kMostJobs.
std::optional<int> JobCount(const std::string& text, std::string& error) {
    // A text that does not convert and a number out of range, such as 257, get the same message,
    // which quotes the text as typed.
    int count = 0;
    if (ParseInteger(text, count) == Conversion::Done && count >= 1 && count <= kMostJobs)
        return count;
    error = "-j takes a number of run files from 1 to " + std::to_string(kMostJobs) + ", not " +
            Quoted(text);
    return std::nullopt;
}

// The length of the name by which argument gives -j ("-j", "--jobs", "--jobs="); 0 when it
// does not.
std::size_t JobsOptionName(std::string_view argument) {
    // Anything may follow "-j" directly: "-j8" leaves the value "8", and "-jobs" leaves "obs" for
    // JobCount to judge. "--jobs" does not match here, as its second character is a minus.
    if (StartsWith(argument, "-j"))
        return 2;
    if (Is(argument, "--jobs"))
        return 6;
    // The 7 counts the equals sign, so the value starts right after it. A longer word such as
    // "--jobsx" gives 0 and ends up refused as an unknown option.
    return StartsWith(argument, "--jobs=") ? 7 : 0;
}

// The length of the name by which argument gives --format ("--format", "--format="); 0 when it
// does not.
std::size_t FormatOptionName(std::string_view argument) {
    if (Is(argument, "--format"))
        return 8;
    return StartsWith(argument, "--format=") ? 9 : 0;
}

// The format that --format names.
std::optional<ReportFormat> FormatNamed(const std::string& text, std::string& error) {
    // ReportFormatNamed gets the listed spelling rather than the user's, so "CSV" on Windows
    // reaches it as "csv".
    std::optional<ReportFormat> format;
    for (const char* name : {"fixed", "csv", "tsv", "long"})
        if (Is(text, name))
            format = ReportFormatNamed(name);
    if (!format)
        error = "--format takes fixed, csv, tsv or long, not " + Quoted(text);
    return format;
}

// The value of an option: the rest of its argument after the name (-j8, --jobs=8), else the
// next argument; nullopt when there is none.
std::optional<std::string> OptionValue(std::string_view argument, std::size_t nameLength, int& i,
                                       int argc, const char* const* argv) {
    // The test for '=' keeps "--jobs=" from taking the next argument: its value is the empty text.
    // back() needs a non-empty argument, which holds because the callers come here only after a
    // name has matched.
    if (argument.size() > nameLength || argument.back() == '=')
        return std::string(argument.substr(nameLength));
    if (i + 1 == argc)
        return std::nullopt;
    // Advancing the caller's index keeps the value from being parsed again as an argument. The
    // next word is taken whatever it looks like, so "-j -q" gives -j the value "-q".
    return std::string(argv[++i]);
}

// Checks the number of arguments of the job; "help" takes the name of a job.
bool CheckArguments(const Request& request, const std::string& jobName, std::string& error) {
    // error must be empty on entry, since the result is whether it still is.
    const std::vector<std::string>& arguments = request.arguments;
    // Indexed by the number of arguments given: with START alone, entry 1 says that END and OUTPUT
    // are missing.
    static const char* const kMissing[] = {"START, END and OUTPUT are missing",
                                           "END and OUTPUT are missing", "OUTPUT is missing"};
    // Exact for tabulate, but only an upper limit for help, which may stand alone; sort takes
    // none.
    const std::size_t wanted = request.job == Job::Tabulate ? 3 : request.job == Job::Help ? 1 : 0;
    if (request.job == Job::Tabulate && arguments.size() < wanted)
        error = jobName + ": " + kMissing[arguments.size()];
    else if (arguments.size() > wanted)
        error = jobName + ": " + Quoted(arguments[wanted]) + " is one argument too many";
    else if (request.job == Job::Help && !arguments.empty() && !JobNamed(arguments[0]))
        error = Quoted(arguments[0]) + " is not a command";
    return error.empty();
}

} // namespace

std::optional<Request> ParseArguments(int argc, const char* const* argv, std::string& error) {
    Request request;
    std::optional<std::string> jobName;
    bool help = false, version = false, optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded && argument == "--") {
            // Only the first "--" is dropped; a later one is an ordinary argument.
            optionsEnded = true;
        } else if (!optionsEnded && IsHelpOption(argument)) {
            help = true;
        } else if (!optionsEnded && Is(argument, "--version")) {
            version = true;
        } else if (!optionsEnded && Is(argument, "--replace")) {
            request.replace = true;
        } else if (!optionsEnded && (Is(argument, "-q") || Is(argument, "--quiet"))) {
            request.quiet = true;
        } else if (!optionsEnded && StartsWith(argument, "-C")) {
            // Without a folder attached, -C needs a next argument; this test guards the argv[++i]
            // below. What is attached is taken as it stands, so "-C=data" names the folder
            // "=data".
            if (argument.size() == 2 && i + 1 == argc) {
                error = "-C needs a folder: -C DIR";
                return std::nullopt;
            }
            request.folders.emplace_back(argument.size() > 2 ? argument.substr(2) : argv[++i]);
        } else if (const std::size_t name = JobsOptionName(argument); !optionsEnded && name) {
            const std::optional<std::string> value = OptionValue(argument, name, i, argc, argv);
            if (!value) {
                error = "-j needs a number: -j N";
                return std::nullopt;
            }
            // A repeated -j replaces the earlier number, but a bad number ends the parsing at
            // once, even if a good one follows.
            request.jobs = JobCount(*value, error);
            if (!request.jobs)
                return std::nullopt;
        } else if (const std::size_t named = FormatOptionName(argument); !optionsEnded && named) {
            const std::optional<std::string> value = OptionValue(argument, named, i, argc, argv);
            if (!value) {
                error = "--format needs a format: --format fixed|csv|tsv|long";
                return std::nullopt;
            }
            request.format = FormatNamed(*value, error);
            if (!request.format)
                return std::nullopt;
        } else if (!optionsEnded && IsOption(argument)) {
            // This test has to come after those of the known options, since IsOption is true for
            // them as well.
            error = Quoted(argument) + " is not an option";
            return std::nullopt;
        } else if (!jobName) {
            // The first word that is no option names the command, so options may stand before it;
            // it is looked up only after the loop.
            jobName = argument;
        } else {
            request.arguments.emplace_back(argument);
        }
    }
    // Help wins over the version. Both are settled before the command is looked at, so "velmora
    // nonsense --help" shows the help, while a bad option anywhere before "--" has already ended
    // the parsing. Clearing the arguments makes "sort x --help" the general help, whereas "help
    // sort" keeps "sort".
    if (help || version) {
        request.job = help ? Job::Help : Job::Version;
        request.arguments.clear();
        return request;
    }
    if (!jobName) {
        error = "no command given";
        return std::nullopt;
    }
    const std::optional<Job> job = JobNamed(*jobName);
    if (!job) {
        error = Quoted(*jobName) + " is not a command";
        return std::nullopt;
    }
    // Set before the check, because CheckArguments picks the number of arguments by request.job.
    request.job = *job;
    if (!CheckArguments(request, *jobName, error))
        return std::nullopt;
    return request;
}

// Every line fits an 80-column console, which wraps a line of 80 characters.
const char* HelpText() {
    // The help spells the default out as a literal 32, so a change of the constant stops the build
    // until the text is changed too.
    static_assert(TDataStore::kDefaultJobs == 32, "the help names the default of -j");
    // The pieces join into one string literal, which the caller must not free. The second #ifdef
    // falls in the middle of the sentence on exit status 2, so its beginning is shared and each
    // platform has its own ending.
    return "Usage: velmora [-C DIR] [--format F] [--replace] tabulate START END OUTPUT\n"
           "   or: velmora [-C DIR] sort\n"
           "   or: velmora help | --help | --version\n"
           "Peak tabulation and results sorting for Velmora's lab data files.\n"
           "\n"
           "Commands:\n"
           "  tabulate START END OUTPUT  write the peak report of the run files START.txt\n"
           "                             to END.txt to OUTPUT ('-': standard output)\n"
           "  sort                       sort Testdata.txt into the group files vat01.txt\n"
           "                             to vat15.txt\n"
           "  help                       show this help\n"
           "\n"
           "Options, anywhere on the line:\n"
#ifdef _WIN32
           "  -C DIR          work in DIR as the current directory\n"
           "  -j, --jobs N    read N run files at once (default 32; 1: one after another)\n"
           "  --format F      write the report as fixed (the fixed-width report), csv,\n"
           "                  tsv or long (CSV, a row per run and peak); without it an\n"
           "                  OUTPUT ending in .csv or .tsv picks that format\n"
           "  --replace       let OUTPUT replace a file that is not a peak report\n"
           "  -q, --quiet     write only the summary and the last line on standard error\n"
           "  -h, --help, /?  show this help (-? and /help too)\n"
           "  --version       show the version\n"
#else
           "  -C DIR        work in DIR as the current directory\n"
           "  -j, --jobs N  read N run files at once (default 32; 1: one after another)\n"
           "  --format F    write the report as fixed (the fixed-width report), csv, tsv\n"
           "                or long (CSV, a row per run and peak); without it an OUTPUT\n"
           "                ending in .csv or .tsv picks that format\n"
           "  --replace     let OUTPUT replace a file that is not a peak report\n"
           "  -q, --quiet   write only the summary and the last line on standard error\n"
           "  -h, --help    show this help\n"
           "  --version     show the version\n"
#endif
           "\n"
           "START and END are integers from -2147483648 to 2147483647. An existing OUTPUT\n"
           "is replaced only when it is empty or a peak report. Problems go to standard\n"
           "error, one per line; run files in a row with the same problem share a line.\n"
           "\n"
           "Exit status: 0 when everything was read and written, 1 when the job was done\n"
           "with problems, 2 when the job was not done (nothing was written, or only the\n"
#ifdef _WIN32
           "rows that the last line names), 130 when Ctrl-C or Ctrl-Break stopped the job\n"
           "after the row or record it was writing (the last line on standard error then\n"
           "says what it left). Commands and options may be typed in any case.\n";
#else
           "rows that the last line names), 130, 143 or 129 when Ctrl-C, SIGTERM or SIGHUP\n"
           "stopped the job after the row or record it was writing (the last line on\n"
           "standard error then says what it left).\n";
#endif
}
