/*
 * Turns the command line into a Request in one pass over argv, followed by checks of the whole.
 * ParseArguments recognises options through the table in Options.h, gets a value where one is due,
 * and hands both to Take, which converts the text and stores it in a Reading. The first argument
 * that is no option names the command and the later ones are its arguments. What depends on
 * several options together, or on the command, waits for CheckArguments after the loop, as options
 * may come before or after the command. A failure at either stage sets error and ends the parse
 * with nullopt.
 */
#include "Arguments.h"

#include "Options.h"
#include "Text/Numbers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace {

using Job = Request::Job;

// Whether argument looks like an option: a minus and anything but a digit.
bool LooksLikeOption(std::string_view argument) {
    // A lone "-" fails the size test and "-5" the digit test, so both can serve as arguments: an
    // OUTPUT of "-" or a negative START.
    return argument.size() > 1 && argument[0] == '-' && !IsDigit(argument[1]);
}

// Job::Version has no word here: it is reached through its option alone.
std::optional<Job> JobNamed(std::string_view name) {
    if (SameWord(name, "tabulate"))
        return Job::Tabulate;
    if (SameWord(name, "summary"))
        return Job::Summary;
    if (SameWord(name, "sort"))
        return Job::Sort;
    if (SameWord(name, "help"))
        return Job::Help;
    return std::nullopt;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The error message is built from this same constant, so the limit and its wording change
// together.
constexpr int kMostJobs = 256;

// The N of -j N: an integer from 1 to kMostJobs.
std::optional<int> JobCount(const std::string& text, std::string& error) {
    int count = 0;
    // count is looked at only after a conversion that is Done, so a failed one falls through to
    // the message whatever it left in count.
    if (ParseInteger(text, count) == Conversion::Done && count >= 1 && count <= kMostJobs)
        return count;
    error = "-j takes a number of run files from 1 to " + std::to_string(kMostJobs) + ", not " +
            Quoted(text);
    return std::nullopt;
}

// The format that --format names, in any case on every system, as an OUTPUT's extension
// picks one.
std::optional<ReportFormat> FormatNamed(const std::string& text, std::string& error) {
    std::string name = text;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can give. Only the copy is lowered, so the message below quotes the
    // text as typed.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::optional<ReportFormat> format = ReportFormatNamed(name);
    if (!format)
        error = "--format takes fixed, csv, tsv, long or xlsx, not " + Quoted(text);
    return format;
}

// The P of --max-rsd: a number of 0 or more.
std::optional<double> MostRsd(const std::string& text, std::string& error) {
    double most = 0;
    // A NaN compares false with 0 and so is refused here too.
    if (ParseNumber(text, most) == Conversion::Done && most >= 0)
        return most;
    error = "--max-rsd takes a percentage of 0 or more, not " + Quoted(text);
    return std::nullopt;
}

// The SECONDS of --settle (0 or more) or the MINUTES of --idle (above 0).
std::optional<double> Duration(const std::string& name, const std::string& unit, bool zero,
                               const std::string& text, std::string& error) {
    double duration = 0;
    // An infinite duration is refused along with NaN. The zero flag picks the bound: "--settle 0"
    // passes with zero true, while "--idle 0" fails the test above 0 and is told "--idle takes a
    // number of minutes above 0, not '0'".
    if (ParseNumber(text, duration) == Conversion::Done && std::isfinite(duration) &&
        (zero ? duration >= 0 : duration > 0))
        return duration;
    error = name + " takes a number of " + unit + (zero ? " of 0 or more" : " above 0") + ", not " +
            Quoted(text);
    return std::nullopt;
}

// The value of an option: the rest of its argument after the name (-j8, --jobs=8), else the
// next argument; nullopt when there is none.
std::optional<std::string> OptionValue(std::string_view argument, std::size_t nameLength, int& i,
                                       int argc, const char* const* argv) {
    // nameLength counts the "=" too: for "--jobs=8" it is 7 and leaves "8", for "-j8" it is 2.
    // "--jobs=" is no longer than its name, but its closing "=" makes the value empty instead of
    // taking the next argument.
    if (argument.size() > nameLength || argument.back() == '=')
        return std::string(argument.substr(nameLength));
    if (i + 1 == argc)
        return std::nullopt;
    // i is the loop counter of ParseArguments, so stepping it here keeps the value from being read
    // again as an argument. The value is taken whatever it looks like: the "-5" of "--idle -5"
    // gets as far as Duration, which refuses it.
    return std::string(argv[++i]);
}

// The message for an option whose value is missing: "-j needs a number: -j N".
std::string MissingValue(const Option& option) {
    const std::string name(MainName(option));
    const std::string_view form = option.valueForm.empty() ? option.value : option.valueForm;
    return name + " needs " + std::string(option.needs) + ": " + name + " " + std::string(form);
}

// What the command line asks for as it is read: the request, and whether help or the version
// was asked for, which outweighs any command.
struct Reading {
    Request request;
    bool help = false;
    bool version = false;
};

// Takes option with its value (empty for one that takes none); false, with error set, when the
// value is not one it takes.
bool Take(const Option& option, const std::string& value, Reading& reading, std::string& error) {
    Request& request = reading.request;
    switch (option.id) {
    case Option::Id::Folder:
        // Folders add up in the order given; for the other options that take a value, a later one
        // replaces an earlier one.
        request.folders.push_back(value);
        break;
    case Option::Id::Jobs:
        // The converters return nullopt exactly when they set error, so has_value doubles as the
        // success of Take.
        request.jobs = JobCount(value, error);
        return request.jobs.has_value();
    case Option::Id::Format:
        request.format = FormatNamed(value, error);
        return request.format.has_value();
    case Option::Id::Replace:
        request.replace = true;
        break;
    case Option::Id::Summary:
        request.summary = value;
        break;
    case Option::Id::Chart:
        request.chart = value;
        break;
    case Option::Id::Limits:
        request.limits = value;
        break;
    case Option::Id::MaxRsd:
        request.maxRsd = MostRsd(value, error);
        return request.maxRsd.has_value();
    case Option::Id::Follow:
        request.follow = true;
        break;
    case Option::Id::Settle:
        request.settle = Duration("--settle", "seconds", true, value, error);
        return request.settle.has_value();
    case Option::Id::Idle:
        request.idle = Duration("--idle", "minutes", false, value, error);
        return request.idle.has_value();
    case Option::Id::Resume:
        request.resume = true;
        break;
    case Option::Id::Quiet:
        request.quiet = true;
        break;
    case Option::Id::Help:
        reading.help = true;
        break;
    case Option::Id::Version:
        reading.version = true;
        break;
    }
    return true;
}

// Checks the number of arguments of the job; "help" takes the name of a job.
bool CheckArguments(const Request& request, const std::string& jobName, std::string& error) {
    // The tests form one chain in which the first that matches sets the message. Success is read
    // from error being empty, so error must come in empty.
    const std::vector<std::string>& arguments = request.arguments;
    // Indexed by how many arguments were given: with START alone, entry 1 says "END and OUTPUT are
    // missing".
    static const char* const kMissing[] = {"START, END and OUTPUT are missing",
                                           "END and OUTPUT are missing", "OUTPUT is missing"};
    const bool reads = request.job == Job::Tabulate || request.job == Job::Summary;
    // Three for START, END and OUTPUT, at most one for help, none for sort.
    const std::size_t wanted = reads ? 3 : request.job == Job::Help ? 1 : 0;
    // The counts are tested first: fewer than three keeps the index within kMissing, and one above
    // wanted means arguments[wanted] exists and is the first surplus one. The resume test at the
    // end still asks for three, as help gets that far with fewer.
    if (reads && arguments.size() < wanted)
        error = jobName + ": " + kMissing[arguments.size()];
    else if (arguments.size() > wanted)
        error = jobName + ": " + Quoted(arguments[wanted]) + " is one argument too many";
    else if (request.job == Job::Help && !arguments.empty() && !JobNamed(arguments[0]))
        error = Quoted(arguments[0]) + " is not a command";
    else if (request.job == Job::Summary && !request.summary.empty())
        error = "summary: --summary is tabulate's; summary writes the summary to OUTPUT";
    else if (request.job == Job::Tabulate && request.summary.empty() &&
             (!request.limits.empty() || request.maxRsd || !request.chart.empty()))
        error = jobName + ": " +
                (!request.chart.empty() ? "--chart draws"
                 : request.maxRsd       ? "--max-rsd judges"
                                        : "--limits judges") +
                " a summary: add --summary FILE, or use summary";
    else if ((request.job == Job::Summary || request.job == Job::Sort) &&
             (request.follow || request.resume))
        error = jobName + ": " + (request.follow ? "--follow" : "--resume") + " is tabulate's";
    else if (!request.follow && (request.settle || request.idle))
        error = jobName + ": " + (request.settle ? "--settle" : "--idle") +
                " waits for run files as they come: add --follow";
    else if (request.resume && arguments.size() == 3 && arguments[2] == "-")
        error = jobName + ": --resume goes on with a report in a file, not standard output";
    return error.empty();
}

} // namespace

std::optional<Request> ParseArguments(int argc, const char* const* argv, std::string& error) {
    Reading reading;
    Request& request = reading.request;
    std::optional<std::string> jobName;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::size_t nameLength = 0;
        // After "--" no lookup is made, so a later "-q", or a second "--", counts as the command
        // or an argument.
        const Option* option = optionsEnded ? nullptr : OptionGiven(argument, nameLength);
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (option && option->value.empty()) {
            // The result can be ignored: the options that take no value merely set a flag, which
            // cannot fail.
            Take(*option, "", reading, error);
        } else if (option) {
            const std::optional<std::string> value =
                OptionValue(argument, nameLength, i, argc, argv);
            if (!value) {
                error = MissingValue(*option);
                return std::nullopt;
            }
            if (!Take(*option, *value, reading, error))
                return std::nullopt;
        } else if (!optionsEnded && LooksLikeOption(argument)) {
            // Reached when the option table does not know the argument, so a mistyped option is
            // reported and not taken for a command or a file name.
            error = Quoted(argument) + " is not an option";
            return std::nullopt;
        } else if (!jobName) {
            jobName = argument;
        } else {
            request.arguments.emplace_back(argument);
        }
    }
    // Comes before the command is looked at, so help and version work with no command or an
    // unknown one. A bad option or value has already ended the loop with its error. Given both,
    // help wins.
    if (reading.help || reading.version) {
        request.job = reading.help ? Job::Help : Job::Version;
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
    request.job = *job;
    if (!CheckArguments(request, *jobName, error))
        return std::nullopt;
    // CheckArguments has made sure that the word names a command. "help help" leaves helpOf unset,
    // the same as plain "help".
    if (request.job == Job::Help && !request.arguments.empty() &&
        JobNamed(request.arguments[0]) != Job::Help)
        request.helpOf = JobNamed(request.arguments[0]);
    return request;
}
