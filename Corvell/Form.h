#pragma once

#include "Corvell/Data.h"
#include "Platform/BitBtn.h"
#include "Platform/Edit.h"
#include "Platform/Forms.h"
#include "Platform/GroupBox.h"
#include "Platform/Label.h"
#include "Platform/SaveDialog.h"
#include "Platform/SpeedButton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Corvell's window: the user sets the output file (typed or from the save dialog) and the index
// range, presses Process, and is told the outcome.
class TForm1 : public TForm {
  public:
    // Published: bound by name to the components of the layout TFORM1 while the TForm base is
    // built, so they have no initialisers of their own.
    TGroupBox* GroupBox2;
    TBitBtn* ProcessButton;
    TBitBtn* BitBtn2;
    TLabel* Label3;
    TEdit* Edit3;
    TSpeedButton* SpeedButton3;
    TSaveDialog* SaveDialog1;
    TGroupBox* GroupBox1;
    TLabel* Label1;
    TEdit* Edit1;
    TLabel* Label2;
    TEdit* Edit2;
    void SpeedButton3Click(TObject* Sender);
    void BitBtn2Click(TObject* Sender);
    void ProcessButtonClick(TObject* Sender);

    explicit TForm1(TComponent* Owner);

    // Sets both index boxes to the index of the run file fileName, when it names one.
    void ShowRunFile(const std::string& fileName);

  private:
    // What a run of the tabulation gave.
    struct RunOutcome {
        bool written = false;
        bool closeAsked = false; // the window was asked to close meanwhile
    };

    static const TPublished& Published();
    void Process(int startIndex, int endIndex, const std::string& outputPath);
    RunOutcome TabulateAlive(int startIndex, int endIndex, const std::string& outputPath);
    void ReportStop(const std::string& outputPath, int startIndex, int endIndex,
                    std::int64_t rowsWritten);
    bool ReportFailure(bool written);
    void DropFolder(const std::vector<std::string>& paths);

    // The processing object of the latest accepted press of Process.
    std::unique_ptr<TDataStore> Tabulator;
};

extern TForm1* Form1;
