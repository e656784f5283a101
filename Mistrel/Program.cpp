#include "Program.h"

#include "Form.h"
#include "Platform/Application.h"

int MistrelMain() {
    try {
        Application->Initialize();
        Application->SetTitle("Velmora");
        Application->CreateForm(Form1);
        Application->Terminate();
    } catch (Exception& exception) {
        Application->ShowException(exception);
    }
    return 0;
}
