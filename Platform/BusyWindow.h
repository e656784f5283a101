#pragma once

#include "BusyCursor.h"
#include "Forms.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A form while a long job runs on the thread of its windows, for the life of the object: the
// controls given are disabled and the busy cursor shows; Update, called often by the job, shows
// the progress in the caption ("Velmora - 5 of 100") and on the task-bar button and handles
// the events that wait, so that the window repaints, moves and answers; closing the window in
// any way asks the job to stop instead. Afterwards the caption, the controls and the focus are
// as they were.
class TBusyWindow {
  public:
    TBusyWindow(TForm& form, std::vector<TControl*> inputs, std::function<void()> stop);
    ~TBusyWindow();
    TBusyWindow(const TBusyWindow&) = delete;
    TBusyWindow& operator=(const TBusyWindow&) = delete;

    // The job has done done of all.
    void Update(std::int64_t done, std::int64_t all);
    // The job's progress, for a job whose whole is not known: "Velmora - 5000 records read".
    void Update(const std::string& progress);
    // Whether the window was asked to close meanwhile.
    bool CloseAsked() const { return closeAsked; }

  private:
    using Clock = std::chrono::steady_clock;

    void Show(const std::string& progress, const std::function<void()>& alsoShow);

    TForm& form;
    const std::vector<TControl*> inputs;
    const std::string caption;
    const TCloseQueryEvent closeQuery;
    TControl* focused = nullptr;
    TBusyCursor busyCursor;
    bool closeAsked = false;
    bool progressShown = false; // on the task-bar button
    bool captionShown = false;
    Clock::time_point lastShown;
    Clock::time_point lastHandled;
};
