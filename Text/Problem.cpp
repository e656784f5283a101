/*
 * Joins a problem's parts into one text; a sentence leaves out its line number.
 */
#include "Problem.h"

std::string ProblemText(const Problem& problem) {
    if (problem.sentence)
        return problem.file + " " + problem.message;
    const std::string line = problem.line > 0 ? ":" + std::to_string(problem.line) : "";
    return problem.file + line + ": " + problem.message;
}
