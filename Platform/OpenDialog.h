#pragma once

#include "Component.h"

#include <set>
#include <vector>

// One entry of a filter: what the dialog shows, and the patterns of the files it lists.
struct TFilterEntry {
    std::string description;
    std::vector<std::string> patterns;
};

enum TOpenOption { ofOverwritePrompt };
using TOpenOptions = std::set<TOpenOption>;

// The open dialog, and the base of the save dialog; not a control of its own window. Filter is
// a list of description|pattern pairs ("Text (*.txt)|*.txt|All files (*.*)|*.*"; patterns
// separated by semicolons, *.* listing every file); FilterIndex counts its entries from 1, and
// after the user accepts it is the entry chosen in the dialog;
// Title is the dialog's caption, the window system's own when empty; InitialDir the folder it
// opens in, the working directory when empty. Backend.h lists the members that each backend
// defines.
class TOpenDialog : public TComponent {
  public:
    explicit TOpenDialog(TComponent* Owner);

    const std::string& FileName() const { return fileName; }
    void SetFileName(const std::string& value) { fileName = value; }
    void SetFilter(const std::string& text) { filter = text; }
    int FilterIndex() const { return filterIndex; }
    void SetFilterIndex(int index) { filterIndex = index; }
    const std::string& Title() const { return title; }
    void SetTitle(const std::string& text) { title = text; }
    const std::string& InitialDir() const { return initialDir; }
    void SetInitialDir(const std::string& folder) { initialDir = folder; }
    const TOpenOptions& Options() const { return options; }
    // The entries of Filter, in order; a description without its pattern is dropped.
    std::vector<TFilterEntry> FilterEntries() const;

    // Shows the modal dialog in InitialDir, with the file name in its name field and the
    // filter entry of FilterIndex selected; it accepts only a file that exists. When the user
    // accepts, FileName becomes the full path of the chosen file and the result is true; false
    // when cancelled. The working directory stays as it was either way.
    virtual bool Execute();
    // Options (a set of ofOverwritePrompt).
    void SetProperty(const std::string& property, const LayoutValue& value) override;

  private:
    std::string fileName;
    std::string filter;
    std::string title;
    std::string initialDir;
    int filterIndex = 1;
    TOpenOptions options;
};
