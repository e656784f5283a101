#pragma once

#include <set>
#include <string>

enum TMsgDlgType { mtError, mtInformation, mtConfirmation, mtWarning };
enum TMsgDlgBtn { mbOK, mbYes, mbNo };
// The button that closed a box.
enum TModalResult { mrOk = 1, mrYes = 6, mrNo = 7 };

// A set of message box buttons: TMsgDlgButtons() << mbOK.
class TMsgDlgButtons {
  public:
    TMsgDlgButtons& operator<<(TMsgDlgBtn button) {
        buttons.insert(button);
        return *this;
    }
    bool Contains(TMsgDlgBtn button) const { return buttons.count(button) != 0; }

  private:
    std::set<TMsgDlgBtn> buttons;
};

// Shows a modal message box with a warning, error, information or question icon, titled with the
// application title, and returns the button the user closed it with: OK, or Yes and No (No the
// default, for a question whose Yes cannot be undone). Each backend defines it (Backend.h).
int MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons);
