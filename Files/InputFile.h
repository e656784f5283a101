#pragma once

#include "FileIdentity.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// A file opened for reading its bytes, and only if it is a regular file: a folder, a FIFO, a
// device or a socket is never opened, so that nothing waits for a writer that never comes or
// reads without end. Closed when the object ends.
class TInputFile {
  public:
    enum class Opening {
        Opened,
        Unopenable,     // missing, not allowed, ...: Why() says which, in the system's words
        Folder,         // a folder has the name
        NotRegularFile, // a FIFO, a device or a socket has the name
    };

    TInputFile() = default;
    ~TInputFile();
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;

    // Opens the file of a UTF-8 name, closing the one open before.
    Opening Open(const std::string& name);
    void Close();
    // Reads up to size bytes into buffer: how many were read, 0 at the end of the file, -1 on
    // a read error (Why() then says which).
    std::ptrdiff_t Read(char* buffer, std::size_t size);
    // Makes the next Read start offset bytes into the file; false on an error (Why() says which).
    bool Seek(std::uint64_t offset);
    // The identity of the file open, or last opened.
    const FileIdentity& Identity() const { return identity; }
    // The system's reason for the last failed Open or Read.
    const std::string& Why() const { return why; }
    // Whether the last Open failed because no file has the name.
    bool NotFound() const { return notFound; }

  private:
    int descriptor = -1;
    FileIdentity identity;
    std::string why;
    bool notFound = false;
};
