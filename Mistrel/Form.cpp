#include "Form.h"

#include "Platform/MessageDlg.h"
#include "Platform/TextList.h"

TForm1* Form1 = nullptr;

namespace {

void Box(const std::string& text, TMsgDlgType type) {
    MessageDlg(text, type, TMsgDlgButtons() << mbOK, 0);
}

} // namespace

// cppcheck-suppress uninitMemberVar ; the published fields are bound while TForm is built
TForm1::TForm1(TComponent* Owner)
    : TForm(Owner, Published()), Sorter(std::make_unique<TDataManip>()) {
    const bool written = Sorter->Run();
    ReportProblems(written);
    Box("File processing complete.", mtInformation);
}

const TPublished& TForm1::Published() {
    static const TPublished published = TPublished("TFORM1", "TForm1")
                                            .Field("BitBtn1", &TForm1::BitBtn1)
                                            .Handler("BitBtn1Click", &TForm1::BitBtn1Click);
    return published;
}

void TForm1::BitBtn1Click(TObject*) {
    Close();
}

// One error box before the completion box, when anything went wrong.
void TForm1::ReportProblems(bool written) {
    if (Sorter->LastFailure() == TDataManip::Failure::TableUnopenable)
        return Box("Unable to open input file.", mtError);
    std::vector<std::string> lines;
    for (const TableProblem& problem : Sorter->Problems())
        lines.push_back(ProblemText(problem));
    if (!written)
        Box(FirstTenLines(lines), mtError);
    else if (!lines.empty())
        Box("Some records were skipped or group files could not be written:\n" +
                FirstTenLines(lines),
            mtError);
}
