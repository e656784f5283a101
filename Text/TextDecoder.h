#pragma once

#include "Files/InputFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The text of a file as UTF-8 with every line end a LF, however the file was saved: UTF-8 or
// 8-bit text (a UTF-8 byte-order mark is passed over; a Ctrl-Z (0x1A) ends it, as Windows' text
// mode reads it), or UTF-16 after its byte-order mark; lines ended by LF, CR LF or a CR alone.
// The file is read chunkSize bytes at a time and its text handed out a piece at a time, so
// memory stays the same whatever the file holds; what a chunk's end cuts (half a UTF-16 unit, a
// surrogate pair, a CR LF) is carried over to the next.
class TTextDecoder {
  public:
    enum class Start {
        Text,
        Utf16WithoutMark, // a NUL beside every character of its start
        Unreadable,       // its first read failed
    };
    // A place in the text, to come back to: the chunk it is in and the state before it.
    struct Place {
        std::uint64_t chunk = 0;  // which chunk, from 1
        std::uint64_t offset = 0; // where the chunk starts in the file
        std::size_t bytes = 0;    // how many bytes it has
        int pendingByte = -1;
        char32_t pendingHigh = 0;
        bool pendingCr = false;
        std::size_t at = 0; // the character in the chunk's text
    };

    TTextDecoder(TInputFile& input, std::size_t bytesAtATime);

    // Starts on the file just opened: reads its first bytes and looks at its marks. Unreadable
    // leaves the reason in the file's Why().
    Start Begin();
    // Nothing to hand out, as before a Begin.
    void Clear();

    // Whether a character is at hand, reading on when the piece at hand is used up; false at the
    // end of the text, or where reading it broke off.
    bool Available() { return at < size || Fill(); }
    // The piece at hand from the character at hand on, while Available.
    const char* Here() const { return text + at; }
    std::size_t Left() const { return size - at; }
    char Current() const { return text[at]; }
    void Skip(std::size_t count) { at += count; }

    // The place of the character at hand, and the way back to it; ReturnTo reads the file
    // again when the place is in an earlier chunk, and breaks the text off if it cannot.
    Place Where() const;
    void ReturnTo(const Place& place);

    // Why the text ended before the end of the file, as a problem's message ("could not be
    // read: ...", "is not valid UTF-16: ..."); empty when it ended at the end. Said once the
    // reading has come to the end, even where it then returns to a place before it.
    const std::string& Broken() const { return broken; }

  private:
    enum class Encoding { Bytes, Utf16LittleEndian, Utf16BigEndian };

    bool Fill();
    bool ReadChunk(std::size_t bytes);
    bool ReadRaw(std::size_t wanted, std::size_t& got);
    void TakeBytes(std::size_t got);
    void Decode(std::size_t got);
    void EndLines();
    void BreakOff(const std::string& why);

    TInputFile& file;
    std::size_t chunkSize;
    Encoding encoding = Encoding::Bytes;
    std::string head;          // the file's first bytes, looked at for its marks
    std::size_t headUsed = 0;  // how many of them the chunks have taken
    std::vector<char> raw;     // the chunk last read
    std::vector<char> decoded; // the chunk last read from UTF-16, as UTF-8
    char* text = nullptr;      // the piece at hand: in raw or decoded
    std::size_t at = 0;        // the next character in it
    std::size_t size = 0;      // the end of its characters
    Place chunk;               // the chunk at hand and the state before it
    std::uint64_t offset = 0;  // where the next chunk starts in the file
    bool fileEnded = true;     // nothing more to read from the file
    int pendingByte = -1;      // the first byte of a UTF-16 unit whose second is in the next chunk
    char32_t pendingHigh = 0;  // a high surrogate whose low one is in the next unit
    bool pendingCr = false;    // the last character was a CR: a LF after it ends no other line
    std::string breaking;      // why decoding stopped, once the text before it is used up
    std::string broken;
};
