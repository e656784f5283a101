#pragma once

#include "Platform/Application.h"

#include <QApplication>
#include <QTest>

// The main function of a GUI test: the window system, the platform's application object as the
// programs set it up, then the test class's functions. The test's own QApplication goes when
// main returns, before QtTest's statics.
#define VELMORA_GUI_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char** argv) {                                                              \
        QApplication application(argc, argv);                                                      \
        Application->Initialize();                                                                 \
        Application->SetTitle("Velmora");                                                          \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
