#pragma once

#include "Files/ExitStatus.h"
#include "Mistrel/Data.h"
#include "Platform/BitBtn.h"
#include "Platform/FirstLines.h"
#include "Platform/Forms.h"

#include <memory>
#include <string>

// Mistrel's window. Its constructor does the whole job: sorts the results table (TableName) of
// the working folder into the group files beside it and reports the outcome in message boxes,
// the last of which says whether any group file changed. The window shows only while a long
// sort goes on, with its progress; closing it stops the sort.
class TForm1 : public TForm {
  public:
    // Published: bound by name to the layout TFORM1 while the TForm base is built.
    TBitBtn* BitBtn1;
    void BitBtn1Click(TObject* Sender);

    explicit TForm1(TComponent* Owner);

    // The table that the next window sorts, in the working folder: Testdata.txt unless set.
    static void SetTableName(const std::string& name) { tableName = name; }
    // The status with which Mistrel ends after the sort, as the batch tool's sort ends.
    ExitStatus Status() const { return status; }

  private:
    static const TPublished& Published();
    void Sort();
    bool RunAlive();
    void ReportProblems(bool written, const TFirstLines& lines, const Problem& last);
    void ReportCompletion(bool written);
    std::string ProblemsHeading() const;
    std::string ToListThemAll() const;

    inline static std::string tableName = TDataManip::kTableName;
    // The one sorter, made by the constructor.
    std::unique_ptr<TDataManip> Sorter;
    // What the problems of the sort were: lines of the table skipped, group files passed over.
    bool recordsSkipped = false;
    bool groupFilesPassedOver = false;
    ExitStatus status = kExitNothingDone;
};

extern TForm1* Form1;
