#pragma once

#include <istream>
#include <string>
#include <vector>

// Reads a results table as white-space-separated words, counting lines. Words and lines may be
// of any length; blanks, tabs, carriage returns and line ends all separate words alike. The
// table is taken from its stream buffer in large chunks, which keeps reading it cheap.
class TableWords {
  public:
    explicit TableWords(std::istream& in) : buffer(*in.rdbuf()), chunk(std::size_t{1} << 16) {}

    // Passes over the rest of the current line, its line end included.
    void SkipLine();
    // Reads the next word into word; false at the end of the input or on a read error.
    bool Next(std::string& word);
    // The same, but only a word before the end of the current line; false at its line end,
    // which is left for SkipLine.
    bool NextOnLine(std::string& word);
    // Whether reading stopped on a read error rather than at the end.
    bool ReadError() const { return readError; }
    // The line of the word last read, counting from 1.
    int Line() const { return line; }

  private:
    // Whether a character is at hand, reading the next chunk when the last one is used up.
    bool Available();

    std::streambuf& buffer;
    std::vector<char> chunk;
    std::size_t at = 0;   // the next character in chunk
    std::size_t size = 0; // the characters read into chunk
    int line = 1;
    bool readError = false;
};
