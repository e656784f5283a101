#include "Program.h"

#include "Form.h"
#include "Platform/Application.h"
#include "Platform/Exception.h"
#include "Platform/WorkingFolder.h"

int CorvellMain() {
    try {
        Application->Initialize();
        Application->SetTitle("Velmora");
        if (const std::string refused = EnterFolderOfCommandLine("Corvell"); !refused.empty()) {
            Application->ShowException(Exception(refused));
            return kExitFolderRefused;
        }
        Application->CreateForm(Form1);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(exception);
    }
    return 0;
}
