// velmora: Corvell's peak tabulation and Mistrel's results sorting from a shell.

#include "Commands.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#ifdef _WIN32
#include "Utf8Console.h"

#include <direct.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Opens the null device on any closed standard stream, so that no file the job opens takes
// its number and receives messages meant for the terminal.
void OpenClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
#ifdef _WIN32
        if (_get_osfhandle(fd) < 0)
            _open("NUL", _O_RDWR);
#else
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDWR);
#endif
    }
}

// Changes to folder by its narrow name, which on Windows is UTF-8 (the manifest's code page).
bool ChangeFolder(const std::string& folder) {
#ifdef _WIN32
    const bool changed = _chdir(folder.c_str()) == 0;
#else
    const bool changed = chdir(folder.c_str()) == 0;
#endif
    if (!changed)
        std::fprintf(stderr, "velmora: %s: cannot work in this folder: %s\n", folder.c_str(),
                     std::strerror(errno));
    return changed;
}

} // namespace

int main(int argc, char** argv) {
    OpenClosedStandardStreams();
#ifdef _WIN32
    UseUtf8Console();
#endif
    CLI::App app("Peak tabulation and results sorting for Velmora's lab data files.", "velmora");
    app.set_version_flag("--version", "velmora " VELMORA_VERSION);
    app.allow_windows_style_options(false); // "/dir/report.txt" is a path on Windows too
    std::string folder;
    app.add_option("-C", folder, "Work in DIR as the current directory")->option_text("DIR");
    app.require_subcommand(1);

    std::string startText, endText, output;
    CLI::App* tabulate = app.add_subcommand(
        "tabulate", "Write the peak report of the run files START.txt to END.txt to OUTPUT");
    tabulate->add_option("START", startText, "First index (an integer)")->required();
    tabulate->add_option("END", endText, "Last index (an integer)")->required();
    tabulate->add_option("OUTPUT", output, "The report file")->required();
    CLI::App* sort =
        app.add_subcommand("sort", "Sort Testdata.txt into the group files vat01.txt to vat15.txt");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0)
            return app.exit(error);
        std::fprintf(stderr, "velmora: %s\nTry 'velmora --help' for more information.\n",
                     error.what());
        return kExitNothingDone;
    }
    if (!folder.empty() && !ChangeFolder(folder))
        return kExitNothingDone;
    if (tabulate->parsed())
        return RunTabulate(startText, endText, output);
    return sort->parsed() ? RunSort() : kExitNothingDone;
}
