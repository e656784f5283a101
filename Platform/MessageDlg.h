#pragma once

#include <set>
#include <string>

enum TMsgDlgType { mtError, mtInformation };
enum TMsgDlgBtn { mbOK };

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

// Shows a modal message box with an error or information icon, titled with the application
// title, and returns when the user dismisses it. The help context is not used. Each backend
// defines it (Backend.h).
int MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons,
               int helpContext);
