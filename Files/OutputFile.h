#pragma once

#include "ErrorText.h"
#include "FileIdentity.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// A file that is to be written over, opened once and checked on the handle that writes it: it is
// opened without being emptied, so that what it is (its identity, its name, how it begins) is
// told of the very file that is then emptied and written, whatever happens to its name
// meanwhile. A regular file is held for this writer alone while it is open: on POSIX by an
// exclusive lock on it, which every writer of ours takes, on Windows by a share mode that lets
// others read it but not write it. Anything else (a device, a FIFO) is written as it is. Closed,
// and let go, when the object ends.
class TOutputFile {
  public:
    enum class Opening {
        Opened,
        Unopenable, // Why() says why, in the system's words
        Folder,     // a folder has the name
        Held,       // another writer holds the file (on Windows, where the opening holds it)
    };

    TOutputFile() = default;
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    // Opens the file of a UTF-8 name for writing, made when there is none (through a link that
    // dangles too), its bytes kept.
    Opening Open(const std::string& name);
    // Takes standard output, when it is a regular file, to be written from where the shell left
    // it (after what it holds, when it appends); false, and nothing taken, when it is anything
    // else. Standard output stays open when the object ends.
    bool TakeStandardOutput();
    // Holds a regular file for this writer alone; false when another writer holds it. On Windows
    // a file opened by name is held from its opening on, and standard output is not held.
    bool Hold();

    bool IsRegular() const { return regular; }
    // The identity of the open file; on Windows only of a regular file.
    const std::optional<FileIdentity>& Identity() const { return identity; }
    // On Windows the full path that the file system gives the open file: its long names, no
    // stream suffix ("3.txt::$DATA" is "3.txt"); "" elsewhere, or when it gives none.
    const std::string& FinalPath() const { return finalPath; }
    // The name that Open made the file under, links followed; "" when the file was there.
    const std::string& Made() const { return made; }

    // Reads up to size bytes of a regular file's start: how many were read, -1 when it cannot
    // be read (Why() then says why).
    std::ptrdiff_t ReadStart(char* buffer, std::size_t size);
    // Reads up to size bytes of a regular file from offset on: how many were read (fewer only at
    // its end), -1 when it cannot be read (Why() then says why).
    std::ptrdiff_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size);
    // The size of a regular file; nullopt when the system does not tell it.
    std::optional<std::uint64_t> Size();
    // Empties a regular file opened by name, so that it is written from its start.
    bool Empty();
    // Keeps the first bytes of a regular file opened by name and writes after them; a cut never
    // takes them. False, with Why() set, when the file cannot be so set.
    bool GoOnAfter(std::uint64_t bytes);
    // Writes size bytes; false when they did not all go (Error() then says why).
    bool Write(const char* data, std::size_t size);
    // Cuts a regular file back to where this writer began and bytes more, never to less than
    // it held when it was taken.
    void CutBackTo(std::uint64_t bytes);
    // Removes the file that Open made, while its name still reaches it; then closes it.
    void RemoveMade();
    // Closes the file; false when the system reports that the writes before did not all go.
    bool Close();

    // The system's reason for the last failed Open or ReadStart.
    const std::string& Why() const { return why; }
    // Why the first failed Write or Close failed.
    const SystemError& Error() const { return error; }

  private:
    // Closes what is open and forgets the last opening's outcome, before a new one.
    void Reset(bool ownsItsFile);
    void Fail();

#ifdef _WIN32
    void* handle = nullptr; // INVALID_HANDLE_VALUE or a HANDLE
#else
    int descriptor = -1;
#endif
    bool owned = true;        // false for standard output
    bool regular = false;     // a regular file, held for this writer
    bool readable = false;    // opened for reading too
    std::uint64_t begins = 0; // where the writes begin
    std::uint64_t kept = 0;   // the size that standard output had when it was taken
    std::string made;         // the name Open made the file under; "" when it was there
    std::optional<FileIdentity> identity;
    std::string finalPath;
    std::string why;
    SystemError error;
};
