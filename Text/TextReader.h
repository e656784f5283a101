#pragma once

#include "Files/InputFile.h"

#include <cstddef>
#include <string>
#include <vector>

// A text file read as lines of tokens, however it was saved: UTF-8 or 8-bit text (a UTF-8
// byte-order mark is passed over), or UTF-16 after its byte-order mark; lines ended by LF,
// CR LF or a CR alone; a Ctrl-Z (0x1A) ends 8-bit text, as Windows' text mode reads it. The
// file is read a chunk at a time and a token is kept up to kLongestToken characters, so memory
// stays the same whatever the file holds. Both programs read their files with it; each keeps
// only its own format.
//
// The tokens of a line are separated as a spreadsheet's "Save as CSV" or a person writes them,
// by the first separator after the line's first token:
//   white space  tokens are separated by blanks and tabs, exactly as they stand
//   a comma      fields are separated by commas (numbers have a full stop)
//   a semicolon  fields are separated by semicolons; a number's decimal comma reads as a full
//                stop ("2,551" as "2.551")
// A field may stand in double quotes ("" inside them is one quote; a line end ends the field
// all the same), which then do not count as part of it, nor do the blanks around a field; an empty
// field is a token of no text, but the empty fields at the end of a line, and a line of separators
// alone, are not tokens. A token of a line that also has the other separator carries the problem
// (SeparatorProblem) that says so.
class TTextReader {
  public:
    // Longer than any number a person writes, and than any word the formats look at.
    static constexpr std::size_t kLongestToken = 256;

    struct Token {
        std::string text;       // its first kLongestToken characters, as UTF-8
        std::size_t length = 0; // its whole length
        int line = 0;           // the line it stands on, from 1
        // Why its line cannot be read field by field (it mixes separators), as a problem's
        // message; null when it can.
        const char* separatorProblem = nullptr;
        bool TooLong() const { return length > kLongestToken; }
    };

    enum class Opening {
        Opened,
        Unopenable,       // missing, not allowed, ...
        Folder,           // a folder has the name
        NotRegularFile,   // a FIFO, a device or a socket has the name; it is never read
        Utf16WithoutMark, // a NUL beside every character of its start
        Unreadable,       // its first read failed
    };

    TTextReader();

    // Opens the file of a UTF-8 name, closing the one open before.
    Opening Open(const std::string& name);
    // What the last Open that failed found, as a problem's message: "cannot be opened: " and the
    // system's reason, "is not a regular file", ... A folder, which each format names in its
    // own words, is "is a folder".
    std::string OpeningProblem(Opening opening) const;
    void Close() { file.Close(); }
    // Whether the last Open failed because no file has the name.
    bool NotFound() const { return file.NotFound(); }
    // The identity of the file open, or last opened.
    const FileIdentity& Identity() const { return file.Identity(); }

    // The next token on the current line; false at its end, which is left for SkipLine.
    bool NextOnLine(Token& token);
    // The next token, on this line or a later one; false at the end of the text.
    bool Next(Token& token);
    // Passes over the rest of the current line and its line end.
    void SkipLine();
    // Whether the text has ended (or reading it broke off).
    bool AtEnd() { return !Available(); }
    // The line of the reading position, from 1.
    int Line() const { return line; }

    // Why the text ended before the end of the file, as a problem's message ("could not be
    // read: ...", "is not valid UTF-16: ..."), with the line where it broke off; empty when
    // it ended at the end.
    const std::string& Broken() const { return broken; }
    int BrokenLine() const { return brokenLine; }

  private:
    enum class Encoding { Bytes, Utf16LittleEndian, Utf16BigEndian };
    // How the tokens of the current line are separated; Unknown until its first token ends.
    enum class Separator { Unknown, Blanks, Comma, Semicolon };

    bool Available() { return at < size || Fill(); }
    bool Fill();
    bool ReadChunk(std::size_t& got);
    void TakeBytes(std::size_t got);
    void Decode(std::size_t from, std::size_t to);
    void DecodeUnit(char32_t unit);
    void BreakOff(const std::string& why);
    int Peek();
    void Take();
    void SkipBlanks(bool lineEndsToo);
    bool StopsToken(char c) const;
    void ReadUnquoted(Token& token);
    void ReadQuoted(Token& token);
    void Append(Token& token, const char* from, std::size_t count);
    void EndField(Token& token);
    bool TokenHere(Token& token, bool& lineOver);
    bool EmptyField(Token& token, bool& lineOver);
    bool OnlyEmptyFieldsLeft(char first, char second);

    TInputFile file;
    Encoding encoding = Encoding::Bytes;
    std::vector<char> raw;      // the chunk last read
    std::vector<char> decoded;  // the chunk last read from UTF-16, as UTF-8
    const char* text = nullptr; // the chunk at hand: raw or decoded
    std::size_t at = 0;         // the next character in it
    std::size_t size = 0;       // the characters in it
    bool fileEnded = false;     // nothing more to read from the file
    int pendingByte = -1;       // the first byte of a UTF-16 unit whose second is in the next chunk
    char32_t pendingHigh = 0;   // a high surrogate whose low one is in the next unit
    std::string breaking;       // why decoding stopped, once the text before it is used up
    std::string broken;
    int brokenLine = 0;
    int line = 1;
    Separator separator = Separator::Unknown;
    bool fieldDue = false;             // a separator was taken: a field (maybe empty) follows
    const char* lineProblem = nullptr; // the separator problem of the current line
};
