#pragma once

#include "Mistrel/Data.h"
#include "Platform/BitBtn.h"
#include "Platform/FirstLines.h"
#include "Platform/Forms.h"

#include <memory>
#include <string>

// Mistrel's window. Its constructor does the whole job: sorts "Testdata.txt" into the group
// files and reports the outcome in message boxes. The window itself is never shown.
class TForm1 : public TForm {
  public:
    // Published: bound by name to the layout TFORM1 while the TForm base is built.
    TBitBtn* BitBtn1;
    void BitBtn1Click(TObject* Sender);

    explicit TForm1(TComponent* Owner);

  private:
    static const TPublished& Published();
    void ReportProblems(bool written, const TFirstLines& lines, const Problem& last);
    std::string CompletionText(bool written) const;

    // The one sorter, made by the constructor.
    std::unique_ptr<TDataManip> Sorter;
};

extern TForm1* Form1;
