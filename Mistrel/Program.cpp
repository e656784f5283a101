/*
 * Runs one sort from start to exit status; the table's folder is entered first, because creating
 * the form already sorts.
 */
#include "Program.h"

#include "Form.h"
#include "Platform/Application.h"
#include "Platform/Exception.h"
#include "TableFolder.h"

int MistrelMain() {
    try {
        Application->Initialize();
        Application->SetTitle("Velmora");
        const TableChoice choice = EnterTableFolder();
        if (!choice.refused.empty()) {
            Application->ShowException(Exception(choice.refused));
            return kExitNothingDone;
        }
        TForm1::SetTableName(choice.table);
        Application->CreateForm(Form1);
        // Form1 remains valid here: the application owns it until after this function returns.
        Application->Terminate();
        return Form1->Status();
    } catch (Exception& exception) {
        Application->ShowException(exception);
    }
    return kExitDone;
}
