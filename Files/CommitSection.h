#pragma once

// A commit that a stop waits for: whoever would end the process at once (a second signal, a
// second Ctrl-C) asks first, and while a commit is under way it lets it finish instead.
class TCommitSection {
  public:
    // Enters the section, unless the process is ending at once.
    TCommitSection();
    ~TCommitSection();
    TCommitSection(const TCommitSection&) = delete;
    TCommitSection& operator=(const TCommitSection&) = delete;

    // Whether the section was entered: false when the process is ending at once.
    bool Entered() const { return entered; }

  private:
    bool entered;
};

// Whether the process may end at once: false while a commit is under way; once true, no
// commit begins. Safe in a signal handler and on any thread.
bool MayEndAtOnce();
