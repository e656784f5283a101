/*
 * Keeps one line at the bottom of the terminal, drawn over itself by a carriage return. Update and
 * Say set its text and Show draws it, while Print takes it away for a message and puts it back.
 * lineShown tells them all whether there is a line to clear first.
 */
#include "Progress.h"

#include "Interruption.h"
#include "Messages.h"

#include <cstdio>

namespace {

constexpr std::chrono::seconds kQuietTime{1};
constexpr std::chrono::milliseconds kRefresh{100};

} // namespace

Progress::Progress(std::string unitName, bool allowed)
    : unit(std::move(unitName)), terminal(allowed && ErrorIsTerminal()) {}

Progress::~Progress() {
    if (lineShown)
        ClearLine();
}

void Progress::ClearLine() {
    std::fputs(kClearLine, stderr);
    lineShown = false;
    NoteProgressLine(false);
}

void Progress::Update(std::int64_t done, std::int64_t all) {
    if (!terminal)
        return;
    const Clock::time_point now = Clock::now();
    // The last count skips the 100 ms limit but not the first second: 50 ms after a drawing, 7 of
    // 10 is dropped and 10 of 10 shown, yet a job of 0.4 s shows nothing.
    if (now - started < kQuietTime || (now - lastShown < kRefresh && done != all))
        return;
    line = kMessagePrefix + std::to_string(done) + " of " + std::to_string(all) + " " + unit;
    lastShown = now;
    if (said && lineShown)
        ClearLine(); // the line said may be the longer
    said = false;
    Show();
}

void Progress::Say(const std::string& text) {
    if (!terminal)
        return;
    if (lineShown)
        ClearLine();
    line = kMessagePrefix + text;
    lastShown = Clock::now();
    said = true;
    Show();
}

void Progress::Print(const std::string& message) {
    // Kept before ClearLine, which resets lineShown.
    const bool redraw = lineShown;
    if (redraw)
        ClearLine();
    PrintError(message);
    if (redraw)
        Show();
}

void Progress::Show() {
    lineShown = true;
    // Noted before drawing, and withdrawn only after clearing, so the note covers the whole time
    // the line may be on screen.
    NoteProgressLine(true);
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
}
