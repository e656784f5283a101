#include "Program.h"

#include "Form.h"
#include "Platform/Application.h"
#include "Platform/Exception.h"
#include "Platform/WorkingFolder.h"
#include "TableFolder.h"

int MistrelMain() {
    try {
        Application->Initialize();
        Application->SetTitle("Velmora");
        const std::string refused = EnterTableFolder();
        if (!refused.empty()) {
            Application->ShowException(Exception(refused));
            return kExitNothingDone;
        }
        Application->CreateForm(Form1);
        Application->Terminate();
    } catch (Exception& exception) {
        Application->ShowException(exception);
    }
    return kExitDone;
}
