#pragma once

#include "Platform/Application.h"
#include "Platform/ParamStr.h"
#include "Platform/Qt/Native.h"

#include <QApplication>
#include <QTest>

// The main function of a GUI test: the window system and the application object started and
// ended as the programs do, the title set as their entry functions set it, then the test
// class's functions. The command line is the test's: the programs' entry functions see none
// but what a test sets. Tests use Qt's own file dialog, the same on every desktop.
#define VELMORA_GUI_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char** argv) {                                                              \
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);                                   \
        return RunProgram(argc, argv, [&] {                                                        \
            SetParams({ParamStr(0)});                                                              \
            Application->Initialize();                                                             \
            Application->SetTitle("Velmora");                                                      \
            TestClass test;                                                                        \
            return QTest::qExec(&test, argc, argv);                                                \
        });                                                                                        \
    }
