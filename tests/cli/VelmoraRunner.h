#pragma once

#include "tests/support/ProgramUnderTest.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

// Whether velmora's standard output is a file the test reads, closed, or a pipe whose reader
// has closed it (as head does once it has its lines).
enum class StandardOutput { Read, Closed, ClosedByReader };

// What one run of the batch tool gave.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// How long one run of the batch tool may take; one that takes longer is ended, and fails.
constexpr std::chrono::seconds kVelmoraDeadline{30};

#ifdef _WIN32

#include "Files/Wide.h"

#include <chrono>
#include <vector>
#include <windows.h>

// The words of arguments as a POSIX shell splits them: blanks between words, and single quotes
// around text taken as it stands ('' is an empty word).
inline std::vector<std::string> ShellWords(const std::string& arguments) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : arguments) {
        if (c == '\'') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// A word of a command line, quoted so that the C runtime of the started program reads it back
// unchanged: backslashes are doubled only before a double quote.
inline std::string CommandLineWord(const std::string& word) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted += c;
        backslashes = 0;
    }
    return quoted.append(2 * backslashes, '\\') + "\"";
}

// A file of the current folder that a started program writes as its standard output or error.
inline HANDLE InheritableFile(const wchar_t* name, DWORD access, DWORD creation) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, creation,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Removes a file that a program wrote, once nothing holds it open: the host of a console may
// close it a moment after the last program on the console has ended. Gives up after a minute.
inline void RemoveOnceClosed(const char* name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::error_code error;
    while (!std::filesystem::remove(name, error) && error &&
           std::chrono::steady_clock::now() < deadline)
        Sleep(10);
}

// velmora's command line, with arguments given as shell words.
inline std::string VelmoraCommandLine(const std::string& arguments) {
    std::string commandLine = CommandLineWord(ProgramUnderTest(VELMORA_EXE));
    for (const std::string& word : ShellWords(arguments))
        commandLine += " " + CommandLineWord(word);
    return commandLine;
}

// Runs commandLine in the current directory with the creation flags, its standard input the
// null device, its standard output and error files that are read back. A status that is not
// the program's own (a crash) is the Windows exception code.
inline Outcome Run(const std::string& commandLine, DWORD flags, StandardOutput output) {
    std::wstring command = Wide(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // A console of the program's own stays hidden: it must not take the keys of the window
    // tests that run meanwhile.
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = output == StandardOutput::Closed
                             ? INVALID_HANDLE_VALUE
                             : InheritableFile(L"velmora.out", GENERIC_WRITE, CREATE_ALWAYS);
    if (output == StandardOutput::ClosedByReader) {
        CloseHandle(startup.hStdOutput);
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE reader = INVALID_HANDLE_VALUE;
        CreatePipe(&reader, &startup.hStdOutput, &inherit, 0);
        CloseHandle(reader);
    }
    startup.hStdError = InheritableFile(L"velmora.err", GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION process{};
    // Wine now and then fails to start a process on a loaded machine; that is no fault of
    // velmora's, so the start is tried again a few times.
    bool started = false;
    DWORD startError = 0;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, flags, nullptr,
                                 nullptr, &startup, &process);
        startError = started ? 0 : GetLastError();
    }
    DWORD status = 0;
    if (started) {
        const auto deadline = std::chrono::milliseconds(kVelmoraDeadline).count();
        if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(deadline)) != WAIT_OBJECT_0) {
            ADD_FAILURE() << commandLine << " did not end within " << kVelmoraDeadline.count()
                          << " s";
            TerminateProcess(process.hProcess, 255);
            WaitForSingleObject(process.hProcess, INFINITE);
        }
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    // Messages are compared as text; the C runtime writes each newline on them as CR LF.
    Outcome outcome{static_cast<int>(status), FromNative(ReadFile("velmora.out")),
                    FromNative(ReadFile("velmora.err"))};
    if (!started)
        outcome = {-1, "", "cannot start " + commandLine + ": error " + std::to_string(startError)};
    RemoveOnceClosed("velmora.out");
    RemoveOnceClosed("velmora.err");
    return outcome;
}

// Runs velmora with arguments (shell words) in the current directory.
inline Outcome Velmora(const std::string& arguments, StandardOutput output = StandardOutput::Read) {
    return Run(VelmoraCommandLine(arguments), 0, output);
}

#ifdef CONSOLE_INTERRUPT_EXE
// Runs velmora with arguments on a console of its own, where Ctrl-C is pressed once file holds
// lines lines (see ConsoleInterrupt.cpp for the statuses of that console's own failures).
inline Outcome VelmoraStoppedOnAConsole(const std::string& arguments, const std::string& file,
                                        int lines) {
    const std::string commandLine = CommandLineWord(CONSOLE_INTERRUPT_EXE) + " " +
                                    CommandLineWord(file) + " " + std::to_string(lines) + " " +
                                    CommandLineWord(VelmoraCommandLine(arguments));
    return Run(commandLine, CREATE_NEW_CONSOLE, StandardOutput::Read);
}
#endif

#ifdef EXPLORER_START_EXE
// Runs velmora with arguments as Explorer starts it, in a console of its own, and presses a key
// once it asks for one; its output is what it wrote to standard output and standard error.
inline Outcome VelmoraFromExplorer(const std::string& arguments) {
    const std::string commandLine =
        CommandLineWord(EXPLORER_START_EXE) + " " + CommandLineWord(VelmoraCommandLine(arguments));
    return Run(commandLine, 0, StandardOutput::Read);
}
#endif

#else

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs command with the shell, as std::system does, and returns its wait status; a command
// that has not ended by the deadline is ended with all it started, and fails the test.
inline int Shell(const std::string& command) {
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
        _exit(127);
    }
    const auto end = std::chrono::steady_clock::now() + kVelmoraDeadline;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ADD_FAILURE() << command << " did not end within " << kVelmoraDeadline.count() << " s";
            kill(-child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status;
}

// Runs velmora with arguments (shell words) in the current directory.
inline Outcome Velmora(const std::string& arguments, StandardOutput output = StandardOutput::Read) {
    const std::string run = std::string("'") + VELMORA_EXE + "' " + arguments;
    if (output == StandardOutput::ClosedByReader) {
        // The status as the shell gives it, of a velmora that SIGPIPE may end.
        Shell("{ " + run + " 2>velmora.err; echo $? >velmora.status; } | head -c 1 >/dev/null");
        Outcome outcome{std::stoi(ReadFile("velmora.status")), "", ReadFile("velmora.err")};
        std::filesystem::remove("velmora.status");
        std::filesystem::remove("velmora.err");
        return outcome;
    }
    const std::string command =
        run + (output == StandardOutput::Closed ? " >&-" : " >velmora.out") + " 2>velmora.err";
    const int status = Shell(command);
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile("velmora.out"),
                    ReadFile("velmora.err")};
    std::filesystem::remove("velmora.out");
    std::filesystem::remove("velmora.err");
    return outcome;
}

#endif
