#pragma once
// Entering contacts after the contest: the menu switch that shows the date
// and time fields, and those fields' own keys and focus rules. Logging with
// what they hold is the logger's job; it reads the mode from the fields'
// visibility.

#include "log/main_view.h"

class QAction;

namespace platform {
class KeyPreview;
}

namespace logbook {

class ContactLogger;

// The mode is on exactly while the time field is shown.
bool postContestOn(const MainView& view);

class PostContestMode {
public:
    // `menuItem` is the checkable "&Post Contest Mode" item; it may be null
    // in a window without menus.
    PostContestMode(MainView& view, ContactLogger& logger, platform::KeyPreview& keys, QAction* menuItem);

    // The mode is on exactly while the fields are shown.
    bool isOn() const;

    // Toggles the mode; the menu item's tick follows it.
    void mnuPostContest_Click();

    void txtPostConTime_GotFocus();
    void txtPostConDate_GotFocus();
    void txtPostConTime_KeyPress(int& keyAscii);
    void txtPostConDate_KeyPress(int& keyAscii);

private:
    // Enter logs, Backspace passes, and of the rest only digits and
    // `separator` may be typed. Space is each field's own.
    void fieldKeyPress(int& keyAscii, char separator);

    MainView& v_;
    ContactLogger& logger_;
    QAction* menuItem_ = nullptr;
};

} // namespace logbook
