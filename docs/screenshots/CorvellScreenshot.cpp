// Renders Corvell's window offscreen to the PNG file named on the command line.
#include "Corvell/Form.h"
#include "Platform/Application.h"
#include "Platform/Qt/Native.h"

#include <QWidget>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    return RunProgram(argc, argv, [&] {
        Application->Initialize();
        Application->SetTitle("Velmora");
        TForm1 form(nullptr);
        form.Show();
        return QtWidget(form)->grab().save(argv[1]) ? 0 : 1;
    });
}
