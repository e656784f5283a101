#include "Problem.h"

std::string ProblemText(const Problem& problem) {
    const std::string line = problem.line > 0 ? ":" + std::to_string(problem.line) : "";
    return problem.file + line + ": " + problem.message;
}
