#pragma once

#ifndef _WIN32
#include <csignal>
#endif

// Holds the signals that stop a job (SIGINT, SIGTERM, SIGHUP) back from the calling thread while
// it lives, and so from every thread started meanwhile, which keeps the mask it was started
// with: such signals then reach only the threads that never held them (the main thread), one
// after the other, so that the first of them is the one that counts. Nothing on Windows, where
// console keys reach a handler thread of their own.
class TStopSignalsHeld {
  public:
    TStopSignalsHeld();
    ~TStopSignalsHeld();
    TStopSignalsHeld(const TStopSignalsHeld&) = delete;
    TStopSignalsHeld& operator=(const TStopSignalsHeld&) = delete;

#ifndef _WIN32
  private:
    sigset_t previous; // the thread's mask before
#endif
};
