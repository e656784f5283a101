/*
 * Builds the two help texts for a console where nobody has typed a command. Both are put together
 * from the same command list and the same two example lines, in opposite order: one lists the
 * commands first, the other starts from the dropped folder.
 */
#include "ConsoleHelp.h"

namespace {

constexpr char kCommands[] =
    "Commands:\n"
    "  tabulate START END OUTPUT  write the peak report of the run files START.txt\n"
    "                             to END.txt to OUTPUT\n"
    "  sort                       sort Testdata.txt into the group files vat01.txt\n"
    "                             to vat15.txt\n"
    "  help                       show the whole help: every option, the exit statuses\n";

// The two commands for the files of folder, as they are typed, and what their words mean.
std::string Examples(const std::string& program, const std::string& folder) {
    // program comes in ready to type, while folder comes in plain and is quoted here, so quoting
    // program as well would spoil the line.
    const std::string start = "  " + program + " -C " + CmdQuoted(folder);
    return start + " tabulate 1 20 report.csv\n" + start +
           " sort\n"
           "(1 and 20: the first and the last run file, 1.txt and 20.txt; report.csv: the\n"
           "report, written in that folder.)\n";
}

} // namespace

std::string ConsoleHelp(const std::string& program, const std::string& folder) {
    return std::string("velmora: Corvell's peak tabulation and Mistrel's results sorting, as\n"
                       "commands typed in a command prompt (cmd).\n"
                       "\n") +
           kCommands +
           "\n"
           "For the files of this folder, type:\n" +
           Examples(program, folder) +
           "\n"
           "Drop a folder on velmora.exe to see the commands for it.\n";
}

std::string DroppedFolderHelp(const std::string& program, const std::string& folder) {
    return "velmora works on a folder that a command names. For the files of\n" + folder +
           "\ntype in a command prompt (cmd):\n" + Examples(program, folder) + "\n" + kCommands;
}

std::string CmdQuoted(const std::string& text) {
    const std::size_t lastKept = text.find_last_not_of('\\');
    const std::size_t backslashes =
        text.size() - (lastKept == std::string::npos ? 0 : lastKept + 1);
    return "\"" + text + std::string(backslashes, '\\') + "\"";
}
