#pragma once
// The station set-up dialog " Amateur Station I.D.": the own call,
// precedence, check and section, the hours added to local time for UTC and
// the contest mode. The main window's "&Setup" command (and every start)
// shows it, takes its values into StationInfo and shows the own exchange.

#include "log/main_view.h"
#include "platform/forms.h"
#include "platform/settings_window.h"

#include <cstdint>
#include <functional>

class QLineEdit;

namespace logbook {

// Key filter of the call, precedence, check and section boxes: the double
// quote is dropped, a to z become capitals, every other key passes.
void Cap3(int& key);
// Key filter of the UTC box: Backspace and the characters "-" to "9" ("-",
// ".", "/" and the digits) pass, every other key is dropped.
void numberr(int& key);
// True when the text reads as a decimal number: an optional sign, digits
// with at most one decimal point, at least one digit, nothing else.
bool holdsNumber(const QString& text);

// What the dialog and its command call of other concerns. The main window
// sets each; one left unset is a wiring fault, never a save passed over.
struct StationSetupHooks {
    // Sets one element of the shared XML preferences; save 1 writes the
    // file. False when the file could not be written.
    Hook<bool(const QString& key, const QString& value, uint8_t save)> SetXMLValue {"SetXMLValue"};
    // Scales a dialog designed for the 9600 x 7200 twip screen to the real one.
    Hook<void(platform::DesignedForm& form)> ResizeToScreen {"ResizeToScreen"};
    // Writes "nspref.txt"; false when it could not be written.
    Hook<bool()> SavePref {"SavePref"};
};

class frmStationID : public platform::SettingsWindow {
    Q_OBJECT
public:
    // Builds and loads the dialog: scaled to the screen and filled from
    // StationInfo.
    explicit frmStationID(StationSetupHooks hooks, QWidget* parent = nullptr);
    ~frmStationID() override;

    platform::DesignedForm& design() { return design_; }
    template<class T> T* control(const QString& name) { return design_.get<T>(name); }

    // Done: also run by Enter in any of the five boxes.
    void Command1_Click();
    // True once Done hid the dialog; false after a close through the window's
    // close box, which cancels.
    bool doneClicked() const { return done_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    class OffsetBoxWatch;

    void Form_Load();
    void scheduleOffsetCheck();
    void Text6_LostFocus();

    StationSetupHooks hooks_;
    platform::DesignedForm design_;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    bool done_ = false;
    bool checkPending_ = false;
    bool checkingOffset_ = false;
};

// The main window's "&Setup" command, also a step of every start: shows the
// dialog modally, copies its values into StationInfo, shows the own exchange
// in Label1..Label4 and saves the preferences.
void mnuSetup_Click(MainView& v, const StationSetupHooks& hooks);

} // namespace logbook
