#pragma once

#include <windows.h>

#include <shellapi.h>

class TForm;

// Hands the files and folders of a drop from Explorer to form (its OnDropFiles), and ends the
// drop. A form takes drops once TForm::AcceptDrops has been called.
void TakeDrop(HDROP drop, TForm& form);
