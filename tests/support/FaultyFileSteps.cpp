/*
 * Puts a fault seam around the FileStep functions: each call is passed on to SystemStep unless the
 * plan makes it fail or ends the process there. A call first goes through Fails, which counts it
 * and acts when the count reaches the planned step; the outcome of a call passed on goes through
 * Taken, which checks the watched names again. Plan, count and lapses sit in one State for the
 * process, set by SetPlan or else read from the environment at the first step.
 */
#include "tests/support/FaultyFileSteps.h"

#include "Files/FileSteps.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>
#ifdef _WIN32
#include <windows.h>
#endif

namespace faulty_steps {
namespace {

struct State {
    Plan plan;
    bool planned = false;
    bool trace = false;
    int taken = 0;
    std::vector<std::string> kept; // the watched names that had a file at the first step
    std::vector<std::string> lapses;
};

State& TheState() {
    static State state;
    return state;
}

std::vector<std::string> GroupFileNames() {
    std::vector<std::string> names;
    for (int group = 1; group <= 15; ++group)
        names.push_back((group < 10 ? "vat0" : "vat") + std::to_string(group) + ".txt");
    return names;
}

// The plan of VELMORA_FAULT, for a program that set none.
void PlanFromEnvironment(State& state) {
    // Set before the lookup, so that an absent variable is not looked up again at every step.
    state.planned = true;
    const char* const text = std::getenv("VELMORA_FAULT");
    if (text == nullptr)
        return;
    std::istringstream words(text);
    std::string action;
    // With "fail 3" the third step fails, as steps count from 1.
    words >> action >> state.plan.step;
    state.trace = action == "trace";
    state.plan.action = action == "fail"        ? Action::Fail
                        : action == "kill"      ? Action::Kill
                        : action == "interrupt" ? Action::Interrupt
                                                : Action::None;
    state.plan.watched = GroupFileNames();
}

bool HasFile(const std::string& name) {
    std::error_code ignored;
    // A lookup that ends in an error counts as no file instead of throwing.
    return std::filesystem::exists(name, ignored);
}

// A name that stays missing is noted at each check: lost in step 3, it is listed for step 3 and
// again before step 4 runs.
void CheckWatched(State& state) {
    for (const std::string& name : state.kept)
        if (!HasFile(name)) {
            state.lapses.push_back("step " + std::to_string(state.taken) + ": " + name +
                                   " has no file");
            std::fprintf(stderr, "fault seam: %s\n", state.lapses.back().c_str());
        }
}

[[noreturn]] void EndAtOnce() {
#ifdef _WIN32
    // 137 is 128 + 9, the status a shell reports for a process ended by SIGKILL.
    TerminateProcess(GetCurrentProcess(), 137);
#else
    std::raise(SIGKILL);
#endif
    std::abort();
}

// Counts a step, checks the watched names, and does what the plan says for it: whether the step
// is to fail.
bool Fails(const char* kind, const std::string& name) {
    State& state = TheState();
    if (!state.planned)
        PlanFromEnvironment(state);
    // Names without a file at this point are left out of kept, so their absence later is no lapse.
    if (state.taken++ == 0)
        for (const std::string& watched : state.plan.watched)
            if (HasFile(watched))
                state.kept.push_back(watched);
    CheckWatched(state);
    if (state.trace)
        std::fprintf(stderr, "fault seam: step %d %s %s\n", state.taken, kind, name.c_str());
    if (state.taken != state.plan.step)
        return false;
    switch (state.plan.action) {
    case Action::Fail:
        return true;
    case Action::Kill:
        EndAtOnce();
    case Action::Interrupt:
#ifndef _WIN32
        // The step is still carried out if the program handles the signals and goes on.
        std::raise(SIGINT);
        std::raise(SIGINT);
#endif
        break;
    case Action::None:
        break;
    }
    return false;
}

// The step's outcome, after which the watched names are checked again.
std::string Taken(const std::string& why) {
    CheckWatched(TheState());
    return why;
}

} // namespace

void SetPlan(const Plan& plan) {
    State& state = TheState();
    // Clears the count, kept names and lapses of an earlier plan, so steps number from 1 again.
    state = State{};
    state.plan = plan;
    state.planned = true;
}

int StepsTaken() {
    return TheState().taken;
}

std::vector<std::string> Lapses() {
    return TheState().lapses;
}

} // namespace faulty_steps

using faulty_steps::Fails;
using faulty_steps::kInjected;
using faulty_steps::Taken;

std::string FileStep::Sync(const std::string& name) {
    // Only the chosen branch is evaluated, so an injected failure leaves the files untouched.
    return Fails("sync", name) ? kInjected : Taken(SystemStep::Sync(name));
}

std::string FileStep::Backup(const std::string& file, const std::string& backup) {
    return Fails("backup", file) ? kInjected : Taken(SystemStep::Backup(file, backup));
}

std::string FileStep::Record(TCommitFile& commitFile, const std::string& text) {
    return Fails("record", text.empty() ? "(cleared)" : "(written)")
               ? kInjected
               : Taken(SystemStep::Record(commitFile, text));
}

std::string FileStep::Replace(const std::string& from, const std::string& to) {
    return Fails("replace", to) ? kInjected : Taken(SystemStep::Replace(from, to));
}

std::string FileStep::SyncFolder(const std::string& folder) {
    return Fails("sync-folder", folder) ? kInjected : Taken(SystemStep::SyncFolder(folder));
}
