#include "BusyWindow.h"

#include "Application.h"

namespace {

// Events are handled at least this often, well within the tenth of a second after which a
// window seems to hang; the progress is shown a few times a second.
constexpr std::chrono::milliseconds kHandleEvents{25};
constexpr std::chrono::milliseconds kShowProgress{250};

} // namespace

TBusyWindow::TBusyWindow(TForm& busyForm, std::vector<TControl*> disabled,
                         std::function<void()> stop)
    : form(busyForm), inputs(std::move(disabled)), caption(busyForm.Caption()),
      closeQuery(busyForm.OnCloseQuery()) {
    for (TControl* control : form.TabSequence())
        if (control->Focused())
            focused = control;
    form.SetOnCloseQuery([this, stop = std::move(stop)](TObject*, bool& canClose) {
        canClose = false;
        closeAsked = true;
        stop();
    });
    for (TControl* control : inputs)
        control->SetEnabled(false);
    Application->ProcessMessages(); // the disabled controls show at once
    lastHandled = Clock::now();
}

TBusyWindow::~TBusyWindow() {
    for (TControl* control : inputs)
        control->SetEnabled(true);
    if (focused)
        focused->SetFocus();
    if (progressShown)
        form.HideTaskbarProgress();
    form.SetCaption(caption);
    form.SetOnCloseQuery(closeQuery);
}

void TBusyWindow::Update(std::int64_t done, std::int64_t all) {
    Show(std::to_string(done) + " of " + std::to_string(all), [&] {
        form.ShowTaskbarProgress(done, all);
        progressShown = true;
    });
}

void TBusyWindow::Update(const std::string& progress) {
    Show(progress, [] {});
}

// Shows progress in the caption, and alsoShow's part of it, unless it was shown just now; then
// handles the events that wait, if they have waited long enough.
void TBusyWindow::Show(const std::string& progress, const std::function<void()>& alsoShow) {
    const Clock::time_point now = Clock::now();
    if (!captionShown || now - lastShown >= kShowProgress) {
        form.SetCaption(caption + " - " + progress);
        alsoShow();
        captionShown = true;
        lastShown = now;
    }
    if (now - lastHandled >= kHandleEvents) {
        Application->ProcessMessages();
        lastHandled = Clock::now();
    }
}
