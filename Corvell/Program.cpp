#include "Program.h"

#include "Form.h"
#include "Platform/Application.h"
#include "Platform/Exception.h"
#include "Platform/WorkingFolder.h"
#include "RunFileName.h"

TFolderFiles RunFilesOfFolder() {
    // The name alone decides; the file is not opened here.
    return {"a run file", [](std::string_view name) { return RunFileIndex(name).has_value(); }};
}

int CorvellMain() {
    try {
        Application->Initialize();
        Application->SetTitle("Velmora");
        // A run file given is taken for its folder, as a folder dropped on the program is, and
        // for its index.
        std::string runFile;
        if (const std::string refused =
                EnterFolderOfCommandLine("Corvell", RunFilesOfFolder(), &runFile);
            !refused.empty()) {
            Application->ShowException(Exception(refused));
            return kExitNothingDone;
        }
        Application->CreateForm(Form1);
        Form1->ShowRunFile(runFile);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(exception);
    }
    return kExitDone;
}
