#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Mistrel as the behaviours that every target checks alike see it: started with arguments in
// the working folder, it shows an open dialog or message boxes, one at a time, and ends. Each
// target has a driver of its own: the Qt and the Win32 backends in process, and the built
// program driven from outside.
class MistrelDriver {
  public:
    // What the user does with the next modal window: picks a file in the open dialog (by its full
    // path, typed as the driver's user types it) or cancels it; dismisses a message box with
    // its OK button, Esc or Enter. Or, during a long sort, once Mistrel's window shows the
    // sort's progress moving on twice in its caption, clicks its Close button.
    enum class Act { Pick, Cancel, ClickOk, Esc, Enter, CloseWindow };
    struct Step {
        Act act;
        std::filesystem::path file = {}; // for Pick
    };

    // What a message box showed: its icon ("warning", "error", "information", or empty where the
    // driver cannot see it), its title and its text.
    struct Box {
        std::string icon;
        std::string title;
        std::string text;
    };

    // What the user saw of an open dialog: none of a part the driver cannot see.
    struct Dialog {
        std::string title;
        std::optional<std::filesystem::path> folder;
        std::optional<std::vector<std::string>> filters;
        std::string selectedFilter;
    };

    // What came of a run: the boxes and dialogs, in order; the status Mistrel ended with;
    // whether its window was made, and ever shown; the folder it worked in at its end, where the
    // driver can see it; and whatever the driver found amiss on the
    // way (a modal window other than the step expected, more than the steps, a wait in vain).
    struct Seen {
        std::vector<Box> boxes;
        std::vector<Dialog> dialogs;
        int status = -1;
        bool windowMade = false;
        bool windowShown = false;
        std::optional<std::filesystem::path> workingFolder;
        std::vector<std::string> captions; // of the window, as the progress moved on, to the Close
        std::vector<std::string> problems;
    };

    virtual ~MistrelDriver() = default;

    // Runs Mistrel with arguments in the working folder, taking steps, one for each modal window
    // as it comes, and returns once Mistrel has ended, in the working folder it started in.
    virtual Seen Run(const std::vector<std::string>& arguments, const std::vector<Step>& steps) = 0;
};

// Steps that dismiss count boxes with OK.
inline std::vector<MistrelDriver::Step> OkTimes(std::size_t count) {
    return std::vector<MistrelDriver::Step>(count, {MistrelDriver::Act::ClickOk});
}

// The progress that a caption of Mistrel's window shows during a sort: the records read
// ("Results Mistrel - 5 records read"), then the group file lines written ("... - 5 of 9 group
// file lines written"), these counted after all the records; -1 for a caption without it.
inline std::int64_t SortProgress(const std::string& caption) {
    const std::string lead = "Results Mistrel - ";
    if (caption.rfind(lead, 0) != 0)
        return -1;
    std::size_t end = 0;
    const std::string rest = caption.substr(lead.size());
    std::int64_t done = 0;
    try {
        done = std::stoll(rest, &end);
    } catch (const std::logic_error&) {
        return -1;
    }
    if (rest.substr(end) == " records read")
        return done;
    const std::size_t of = rest.find(" of ", end);
    std::size_t allEnd = 0;
    if (of != end || !rest.ends_with(" group file lines written"))
        return -1;
    return std::stoll(rest.substr(of + 4), &allEnd) + done;
}

// The captions of Mistrel's window as a driver looks at them during a sort, until the progress
// has moved on twice.
class ProgressWatch {
  public:
    // Takes the caption of one look; true once the progress has moved on twice.
    bool Look(const std::string& caption) {
        const std::int64_t progress = SortProgress(caption);
        if (progress > last) {
            captions.push_back(caption);
            last = progress;
        }
        return captions.size() >= 3;
    }
    std::vector<std::string> captions;

  private:
    std::int64_t last = -1;
};
