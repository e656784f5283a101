#pragma once

#include <string>
#include <vector>

// The steps of a commit of staged files (Files/FileSteps.h) as a test program takes them when it
// links FaultyFileSteps.cpp in place of the library's: each as the system takes it, but the
// step of the plan's number (counted from 1 in the process) fails, ends the process at once
// as kill -9 does, or first brings two stop signals (POSIX). Before and after each step, every
// watched name that had a file when the first step came must have one still: a lapse is
// recorded, and written to standard error.
//
// A program that sets no plan takes it from the environment: VELMORA_FAULT is "fail K",
// "kill K", "interrupt K" or "trace" (each step written to standard error as
// "fault seam: step K"), and the names watched are vat01.txt to vat15.txt.
namespace faulty_steps {

enum class Action { None, Fail, Kill, Interrupt };

struct Plan {
    int step = 0;
    Action action = Action::None;
    std::vector<std::string> watched;
};

// The reason a failed step gives.
inline constexpr const char* kInjected = "injected fault";

// Sets the plan and counts the steps anew.
void SetPlan(const Plan& plan);
// The steps taken since the plan was set.
int StepsTaken();
// The lapses seen since the plan was set: "step K: NAME has no file".
std::vector<std::string> Lapses();

} // namespace faulty_steps
