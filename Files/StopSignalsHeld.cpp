/*
 * Blocks the stop signals for the thread that constructs the object, and restores that thread's
 * mask at the end, so both must happen on one thread.
 */
#include "StopSignalsHeld.h"

#ifndef _WIN32
#include <initializer_list>
#include <pthread.h>

TStopSignalsHeld::TStopSignalsHeld() : previous{} {
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, signal);
    pthread_sigmask(SIG_BLOCK, &stops, &previous);
}

TStopSignalsHeld::~TStopSignalsHeld() {
    // Restoring the whole mask keeps signals blocked that were blocked before.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}
#else
TStopSignalsHeld::TStopSignalsHeld() = default;
TStopSignalsHeld::~TStopSignalsHeld() = default;
#endif
