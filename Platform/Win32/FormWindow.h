#pragma once

#include <windows.h>

#include <string>

class TForm;

// The top-level window of a form: its window class, and the procedure that raises the form's
// events.

// Registers the window class name of a form class, once: each form class has a window class
// of its own name, with the application icon.
void RegisterFormClass(const std::wstring& name);
// Whether window is the top-level window of a form.
bool IsFormWindow(HWND window);
// Ties the form's window to form, whose events it raises from then on.
void AttachForm(HWND window, TForm& form);
// The form tied to window; null before AttachForm, and for any other window.
TForm* FormOf(HWND window);
// Whether window is being shown for the first time: true the first time it is asked, false
// from then on.
bool FirstShow(HWND window);
