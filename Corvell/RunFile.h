#pragma once

#include "PeakReader.h"
#include "Text/Problem.h"

#include <fstream>
#include <string>
#include <vector>

// What reading one run file gave: the numbers of its report row (NaN where none could be read)
// and its problems, in the order they were found.
struct RunFileRead {
    PeakNumbers numbers{};
    std::vector<Problem> problems;
};

// Reads the run file called name into read, through in, which is closed before and after.
// Safe to call on several threads at once, each with a stream of its own.
void ReadRunFile(std::ifstream& in, const std::string& name, RunFileRead& read);

// The system's text for an error number, as strerror gives it; safe on any thread.
std::string ErrorText(int error);
