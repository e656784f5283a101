/*
 * One atomic state settles whether a commit or a sudden end comes first: both start from idle, and
 * kEnding is never left, so no commit begins after it.
 */
#include "CommitSection.h"

#include <atomic>

namespace {

enum State : int { kIdle, kCommitting, kEnding };
// Lock-free, so that a signal handler may use it.
std::atomic<int> state{kIdle};
static_assert(std::atomic<int>::is_always_lock_free);

} // namespace

TCommitSection::TCommitSection() {
    int idle = kIdle;
    entered = state.compare_exchange_strong(idle, kCommitting);
}

TCommitSection::~TCommitSection() {
    if (entered)
        state = kIdle;
}

bool MayEndAtOnce() {
    int idle = kIdle;
    return state.compare_exchange_strong(idle, kEnding) || idle == kEnding;
}
