#pragma once

#include "Text/Problem.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The problems of a tabulation's run files as the lines a person reads: each problem of a run
// file on a line of its own ("5.txt:4: peak line 3 ends after its second number; ..."), but
// consecutive run files that have the one same problem, and only it, on one line for all of
// them ("11.txt to 2999999.txt: cannot be opened: No such file or directory (2999989 files)").
// A line is handed on once it is known to be whole: when a run file with other problems
// follows, or at Flush.
class TProblemLines {
  public:
    using LineHandler = std::function<void(const std::string& line)>;

    explicit TProblemLines(LineHandler handler);

    // Takes the next problem of a run file, in the order the tabulation hands them on.
    void Add(const Problem& problem);
    // Hands on the lines still held.
    void Flush();
    // How many run files had problems so far.
    std::int64_t Files() const { return files; }
    // The last line of a tabulation of startIndex to endIndex whose run files had problems:
    // "2 of 5 run files were missing or incomplete"; "" when none had.
    std::string Summary(int startIndex, int endIndex) const;

  private:
    // Consecutive run files with the one same problem.
    struct Range {
        int first = 0;
        int last = 0;
        std::string message;
    };
    void EndFile();
    void EndRange();

    LineHandler handOn;
    std::vector<Problem> file;  // the problems of the run file being taken
    std::optional<Range> range; // the range being gathered, if any
    std::int64_t files = 0;
};
