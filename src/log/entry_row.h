#pragma once
// The row of five entry fields in which the operator types the exchange:
// their key filters, the hand-over of a key that belongs to the next field,
// Space and Enter, the begin-field options, the Clear command, the focus
// rules and the spoken field names.

#include "log/logging.h"
#include "log/main_view.h"
#include "log/records.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QObject;

namespace platform {
class Control;
class KeyPreview;
} // namespace platform

namespace logbook {

// Raises a to z to capitals; every other code passes unchanged.
void Capital(int& key);
// Backspace and the digits pass unchanged; every other code becomes 0.
void number(int& key);

// Empties the number, precedence, call, check and section fields; the
// post-contest date and time keep their texts.
void emptyEntryFields(const MainView& v);

// The field an entry begins in: the call field when TabOrder is 2 or 3, else
// the number field. Every command of the entry row, the list and the log
// gives the focus back to it.
QLineEdit* beginField(const MainView& view);
void focusBeginField(const MainView& view);
// After a dialog: the keyboard goes back to `last` when it is one of the
// entry's fields (the one the operator was in), else to the begin field.
void focusEntryRow(const MainView& view, QWidget* last);

class ContactLogger;
class DupeCheck;

class EntryRow {
public:
    // Installs the key and focus handlers on the five fields of `view` and
    // connects the Clear button and the three begin-field menu items found
    // on the window by name. Enter logs through `logger`; the call field's
    // keys and its leaving go to `dupes`. `procedures` gives the spoken
    // field names of the voice navigation.
    EntryRow(MainView& view, platform::KeyPreview& keys, ContactLogger& logger, DupeCheck& dupes,
        Procedures& procedures);
    ~EntryRow();

    // Lets the partial-call label's font follow the window's scale through
    // its design bookkeeping.
    void setDupeLabelControl(platform::Control* control) { dupeLabel_ = control; }

    // Key handlers: each gets the typed character before the field takes it
    // and may replace it, or set it to 0 to swallow it. They call one another
    // with the same key to hand a key on to the next field.
    void txtNum_KeyPress(int& key);
    void txtPre_KeyPress(int& key);
    void txtCall_KeyPress(int& key);
    void txtCK_KeyPress(int& key);
    void txtSec_KeyPress(int& key);

    void txtNum_GotFocus();
    void txtPre_GotFocus();
    void txtCall_GotFocus();
    void txtCK_GotFocus();
    void txtSec_GotFocus();
    void txtCall_LostFocus();

    // The begin-field options of the TabOrder menu.
    void numopt_Click();
    void callopt_Click();
    void mnuCallTwice_Click();

    void cmdClear_Click();
    void ClearEntryFields() { cmdClear_Click(); }

    // The window's first focus of the run, when start-up is done.
    void giveFirstFocus();

    // Gives the five fields the tab positions of a begin-field option.
    void setTabPositions(int tabOrder);
    // Ticks the menu item of the current TabOrder and unticks the others; a
    // value that is none of the three changes none.
    void tickTabOrderMenu();

private:
    class FocusWatch;

    // 1, 2 or 3; an order read from a spoiled settings file acts as 1, the
    // order that begins in the number field.
    int order() const;
    void receiveCarry(QLineEdit* field, int key);
    void focus(QLineEdit* field);
    void prompt(const char* name);
    void timeOnReminder();
    void scaleDupeLabelFont();
    // Enter logs the contact, giving what became of it, and goes no
    // further itself; any other key gives nothing.
    std::optional<LogOutcome> logOnEnter(int& key);
    // The key belongs to another field, whose handler takes it over.
    void startCarry(int key, Carry state);
    // The message line blank on teal, the partial-call list empty.
    void blankMessageAndList();
    void chooseTabOrder(uint8_t tabOrder);

    MainView& v_;
    ContactLogger& logger_;
    DupeCheck& dupes_;
    Procedures& p_;
    platform::Control* dupeLabel_ = nullptr;
    QPointer<QAction> numopt_;
    QPointer<QAction> callopt_;
    QPointer<QAction> mnuCallTwice_;
    // Owns the focus handlers and the connections, so that none outlives
    // this object.
    std::unique_ptr<FocusWatch> watch_;
};

} // namespace logbook
