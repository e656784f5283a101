#pragma once

#include "Files/InputFile.h"
#include "TextDecoder.h"
#include "Tokeniser.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A text file read as lines of tokens, however it was saved (TTextDecoder says how it is
// decoded, TTokeniser how its lines are split into tokens). The file is read a chunk at a time
// and a token is kept up to kLongestToken characters, so memory stays the same whatever the file
// holds, and the tokens are the same whatever the chunk's size. Both programs read their files
// with it; each keeps only its own format.
class TTextReader {
  public:
    using Token = TextToken;
    static constexpr std::size_t kLongestToken = TextToken::kLongest;
    static constexpr std::size_t kChunk = std::size_t{1} << 16; // what is read at a time

    enum class Opening {
        Opened,
        Unopenable,       // missing, not allowed, ...
        Folder,           // a folder has the name
        NotRegularFile,   // a FIFO, a device or a socket has the name; it is never read
        Utf16WithoutMark, // a NUL beside every character of its start
        Unreadable,       // its first read failed
    };

    explicit TTextReader(std::size_t chunkSize = kChunk);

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

    // The lines with tabs that the format reads as tab-separated (see TTokeniser), for this
    // file and those opened after it.
    void ReadTabSeparated(const TabSeparatedLines& lines) { tokens.ReadTabSeparated(lines); }

    // The next token on the current line; false at its end, which is left for SkipLine.
    bool NextOnLine(Token& token) { return tokens.NextOnLine(token); }
    // The next token, on this line or a later one; false at the end of the text.
    bool Next(Token& token) { return tokens.Next(token); }
    // Passes over the rest of the current line and its line end.
    void SkipLine() { tokens.SkipLine(); }
    // Whether the text has ended (or reading it broke off).
    bool AtEnd() { return tokens.AtEnd(); }
    // The line of the reading position, from 1.
    std::int64_t Line() const { return tokens.Line(); }

    // Why the text ended before the end of the file, as a problem's message ("could not be
    // read: ...", "is not valid UTF-16: ..."), with the line where it broke off; empty when
    // it ended at the end. Nothing is read after it breaks off, so its line stays the reader's.
    const std::string& Broken() const { return text.Broken(); }
    std::int64_t BrokenLine() const { return Broken().empty() ? 0 : tokens.Line(); }

  private:
    TInputFile file;
    TTextDecoder text;
    TTokeniser tokens;
};
