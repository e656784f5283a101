#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Lines for a message box, gathered one at a time: the first few are kept and the rest only
// counted, so that any number of lines costs the same memory.
class TFirstLines {
  public:
    explicit TFirstLines(std::size_t kept = 10) : keep(kept) {}
    void Add(const std::string& line);
    bool Empty() const { return shown.empty(); }
    // The lines kept, one per line, then "and N more" for the rest, followed by afterMore.
    std::string Text(const std::string& afterMore = "") const;

  private:
    std::size_t keep;
    std::vector<std::string> shown;
    std::int64_t more = 0;
};
