#include "Program.h"

#include "Form.h"
#include "Platform/Application.h"

int CorvellMain() {
    try {
        Application->Initialize();
        Application->SetTitle("Velmora");
        Application->CreateForm(Form1);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(exception);
    }
    return 0;
}
