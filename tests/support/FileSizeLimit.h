#pragma once

// A failing disk for tests in process: while a FileSizeLimit lives, a write that would make a
// file of this process larger than its limit writes what fits and then fails with EFBIG ("File
// too large"), as a full disk does with ENOSPC. Windows has no such limit.

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN); // fail the write rather than end the test
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous{};
    void (*oldHandler)(int) = SIG_DFL;
};
#endif
