#pragma once

// What a backend of the platform layer supplies: everything that a folder such as Platform/Qt
// or Platform/Win32 must define, and nothing else is asked of it. The neutral classes declare
// these members in their own headers; the backend defines each one, in one small file per
// control. The test backend_contract checks that every backend folder defines exactly the
// members of the neutral classes listed here, and the functions, so that the list stays whole.
//
// Besides the members below, a backend folder holds:
//   CMakeLists.txt   finds the backend's dependencies, adds its sources to the library
//                    platform, and defines velmora_add_resources(target LAYOUT file ICON
//                    folder [GLYPHS name...]), which embeds a program's window layout as the
//                    resource TFORM1, its icon (the folder that velmora_render_icon rendered it
//                    into) as MAINICON and each glyph under its own name;
//   Native.h         defines TNativeControl, a control's native window (a widget, a window
//                    handle), and a function that gives the native window of a control, for
//                    the backend and for the tests that drive the windows.
// VELMORA_BACKEND, the folder's name, chooses it (top CMakeLists.txt); tests/<name in lower
// case>, where there is one, holds its own tests.

// The members, by class, each with what it must do:
//
// The program (Application.h)
//   RunProgram(argc, argv, entry)        starts the window system with the command line, hands
//                                        what it leaves of it to SetParams (ParamStr.h) as
//                                        UTF-8, makes the application object, calls entry; ends
//                                        both (the application object first) before returning
//                                        entry's result
//   TApplication::Initialize()           gives the program's windows the icon MAINICON
//   TApplication::Run()                  shows the main form and runs the message loop until
//                                        Terminate; returns at once when already terminated or
//                                        without a main form
//   TApplication::Terminate()            ends the message loop, or keeps it from starting
//   TApplication::ProcessMessages()      handles the events that wait, as the message loop
//                                        would, and returns when none is left
//   TApplication::ShowException(error)   the modal error box: error's message, the error icon,
//                                        OK, the application title
//
// Every control (Control.h); its constructor and destructor are the backend's, where
// TNativeControl is a complete class
//   TControl::TControl(Owner, window)    takes ownership of the native window
//   TControl::~TControl()                destroys the native window
//   TControl::AttachToParent()           makes the native window a child of the parent's
//   TControl::ApplyBounds()              shows Left, Top, Width, Height (96 dots per inch)
//   TControl::ApplyFont()                shows the control's font
//   TControl::ApplyEnabled()             takes input or not as Enabled() says, and shows it;
//                                        a control disabled while it has the focus passes the
//                                        focus on to the next one in the tab sequence
//   TControl::Focused()                  whether the control has the keyboard focus
//   TControl::SetFocus()                 gives it the focus, or, while its window is not
//                                        active, has the window give it the focus when it is
//
// The window (Forms.h)
//   TForm::NewWindow(className)          the form's top-level window, not yet shown
//   TForm::ApplyCaption()                shows Caption() as the window's title
//   TForm::AcceptDrops(accept)           lets the window take files and folders dropped on
//                                        it from a file manager, or not; a drop calls
//                                        OnDropFiles() with their paths
//   TForm::Loaded()                      frame, border icons and client size as the layout set
//                                        them; tab sequence; first control focused; Enter in a
//                                        text box presses DefaultButton()
//   TForm::Show()                        shows the window; the first time with poScreenCenter,
//                                        centred on the screen's work area, frame and all
//   TForm::Close()                       closes it; the main form's close ends the program.
//                                        Every way of closing the window (Close, the close
//                                        box, the system menu, Alt+F4) asks CloseQuery()
//                                        first, and keeps the window open when it says no
//   TForm::Hide()                        takes the window off the screen, without closing it
//   TForm::Visible()                     whether it is shown
//   TForm::ShowTaskbarProgress(done, all)   the window's task-bar button shows the progress,
//                                        where the window system has such a display
//   TForm::HideTaskbarProgress()         takes the progress off the task-bar button
//
// TBitBtn (BitBtn.h)
//   TBitBtn::TBitBtn(Owner)              a push button; a click dispatches OnClick
//   TBitBtn::Click()                     presses it as a click would (a disabled button
//                                        does nothing)
//   TBitBtn::ApplyKind()                 the picture of the kind; bkOK: the default button
//   TBitBtn::SetCaption(caption)         the caption, & marking the Alt key
//
// TEdit (Edit.h)
//   TEdit::TEdit(Owner)                  a one-line text box that selects its whole text when
//                                        it receives the focus other than by a click
//   TEdit::Text()                        the text
//   TEdit::SetText(text)                 replaces the text
//   TEdit::SelectAll()                   selects the whole text, so that typing replaces it
//
// TGroupBox (GroupBox.h)
//   TGroupBox::TGroupBox(Owner)          a frame that takes no focus, below what it holds
//   TGroupBox::SetCaption(caption)       the frame's caption
//
// TLabel (Label.h)
//   TLabel::TLabel(Owner)                a caption that takes no focus
//   TLabel::Loaded()                     sizes the label to its caption in its font
//   TLabel::SetCaption(caption)          the caption
//
// TSpeedButton (SpeedButton.h)
//   TSpeedButton::TSpeedButton(Owner)    a flat button that never takes the focus; a click
//                                        dispatches OnClick
//   TSpeedButton::Loaded()               shows the glyph resource: normal and (NumGlyphs 2)
//                                        disabled pictures, bottom-left colour transparent;
//                                        raises Exception when there is no such image
//
// TOpenDialog, TSaveDialog (OpenDialog.h, SaveDialog.h)
//   TOpenDialog::Execute()               the modal open dialog, as its header describes
//   TSaveDialog::Execute()               the modal save dialog, as its header describes
//
// TBusyCursor (BusyCursor.h)
//   TBusyCursor::TBusyCursor()           shows the busy cursor over the application's
//                                        windows: the one of a program that works but still
//                                        takes input (an arrow with an hourglass)
//   TBusyCursor::~TBusyCursor()          shows the normal cursor again
//
// Boxes and resources (MessageDlg.h, Resources.h)
//   MessageDlg(text, type, buttons)      the modal message box: text, the icon of type,
//                                        OK or Yes and No (No the default), the application
//                                        title; returns the mr of the button pressed
//   LayoutResource(name)                 the text of the program's layout resource name;
//                                        raises Exception naming it when there is none
