#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Lines for a message box, gathered one at a time: the first ten are kept and the rest only
// counted, so that any number of lines costs the same memory.
class TFirstTenLines {
  public:
    void Add(const std::string& line);
    bool Empty() const { return shown.empty(); }
    // The lines kept, one per line, then "and N more" for the rest.
    std::string Text() const;

  private:
    std::vector<std::string> shown;
    std::int64_t more = 0;
};
