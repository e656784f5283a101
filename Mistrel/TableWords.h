#pragma once

#include <istream>
#include <string>

// Reads a results table as white-space-separated words, counting lines. Words and lines may be
// of any length; blanks, tabs, carriage returns and line ends all separate words alike.
class TableWords {
  public:
    explicit TableWords(std::istream& in) : buffer(*in.rdbuf()) {}

    // Passes over the rest of the current line, its line end included.
    void SkipLine();
    // Reads the next word into word; false at the end of the input or on a read error.
    bool Next(std::string& word);
    // Whether reading stopped on a read error rather than at the end.
    bool ReadError() const { return readError; }
    // The line of the word last read, counting from 1.
    int Line() const { return line; }

  private:
    std::streambuf& buffer;
    int line = 1;
    bool readError = false;
};
