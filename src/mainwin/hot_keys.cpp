#include "mainwin/hot_keys.h"

#include "keying/blind_frm.h"
#include "keying/cw_strings_window.h"
#include "keying/cw_window.h"
#include "keying/keying_state.h"
#include "keying/phone_frm.h"
#include "log/entry_row.h"
#include "log/main_window.h"
#include "log/message_line.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/subsystem_calls.h"
#include "platform/forms.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "platform/timer.h"
#include "reports/privileges_window.h"
#include "rig/rig_tune_window.h"
#include "rig/rig_windows.h"
#include "spots/packet_spot_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace mainwin {

namespace key = platform::key;

namespace {

constexpr int kPhoneContest = 1;
constexpr int kWinKey = 5;
// FKeyCW files the F10 message under the code of F13, so that F10 itself
// never reaches the window as F10.
constexpr int kF10Message = key::F13;

// The message line while keyboard CW is on.
QColor keyboardCWYellow()
{
    return QColor(255, 255, 192);
}

} // namespace

HotKeys::HotKeys(
    logbook::MainWindow& main, logbook::EntryRow& entryRow, ChildWindows& windows, SubsystemCalls& calls)
    : main_(main)
    , v_(main.view())
    , entryRow_(entryRow)
    , windows_(windows)
    , calls_(calls)
{
}

bool HotKeys::ctrlShortcut(int& KeyCode)
{
    switch (KeyCode) {
    case 'W':
        KeyCode = 0;
        platform::showRestored(windows_.cwStrings());
        return true;
    case 'P':
        KeyCode = 0;
        platform::showRestored(windows_.phoneFrm());
        return true;
    case 'D':
        KeyCode = 0;
        platform::showRestored(windows_.packetSpot());
        return true;
    case 'B':
        KeyCode = 0;
        calls_.ShowSpectrumMap();
        return true;
    case 'F':
        KeyCode = 0;
        platform::showModalFresh<reports::frmBandPlan>(main_.widget());
        return true;
    case 'R':
        // Shown as it was left: a minimised rig window stays minimised.
        KeyCode = 0;
        windows_.rigControl()->show();
        return true;
    case 'S':
    case 'C':
        KeyCode = 0;
        platform::showRestored(windows_.cwFrm());
        return true;
    case 'Z':
        KeyCode = 0;
        platform::showRestored(windows_.packetSpot());
        calls_.Command3_Click();
        return true;
    case 'G':
        KeyCode = 0;
        platform::showModalFresh<rig::frmRigTune>(main_);
        return true;
    default:
        return false;
    }
}

void HotKeys::Form_KeyDown(int& KeyCode, int Shift)
{
    if (Shift == platform::kCtrlMask) {
        // Set for every key held with Ctrl alone, the table's or not, so that
        // the character of the chord never reaches a field. The windows of
        // the table find their files in the working folder by full path, so
        // there is no current folder to return to first.
        CtrlKeyFlag = 1;
        if (ctrlShortcut(KeyCode))
            return;
    }
    stopRepeats();
    if (logbook::stationInfo().ContestMode == kPhoneContest)
        phoneKeyDown(KeyCode);
    else
        cwKeyDown(KeyCode);
}

void HotKeys::stopRepeats()
{
    keying::CWSendState& cw = keying::cwSendState();
    if (cw.CWRepeat > 0) {
        if (keying::winKeyState().WKOpen != 0)
            calls_.wk_clearbuf();
        cw.CWBuffer.clear();
        cw.CWRepeat = 0;
        windows_.cwFrm()->tmrRepeat->setEnabled(false);
    }
    if (cw.PhoneRepeat > 0) {
        // A voice message that is playing plays on to its end.
        cw.PhoneRepeat = 0;
        windows_.phoneFrm()->tmrRepeat->setEnabled(false);
    }
}

void HotKeys::phoneKeyDown(int& KeyCode)
{
    if (KeyCode == key::F10) {
        KeyCode = 0;
        return;
    }
    if (KeyCode >= key::F1 && KeyCode <= key::F9)
        calls_.FKeyPhone(KeyCode);
}

void HotKeys::cwKeyDown(int& KeyCode)
{
    const keying::CWSendState& cw = keying::cwSendState();
    if (cw.KeyingType > 0 && (KeyCode == key::Down || KeyCode == key::Up)) {
        if (KeyCode == key::Down)
            calls_.UpDown1_DownClick();
        else
            calls_.UpDown1_UpClick();
        if (v_.lblDialog)
            v_.lblDialog->setText(windows_.cwFrm()->Text11->text() + QStringLiteral(" WPM"));
        KeyCode = 0;
    }
    if (cw.KeyingType == 0 || KeyCode < key::F1 || KeyCode > key::F12)
        return;
    if (KeyCode == key::F10)
        KeyCode = kF10Message;
    if (KeyCode == key::F12) {
        toggleKeyboardCW();
        return;
    }
    calls_.FKeyCW(KeyCode);
}

void HotKeys::toggleKeyboardCW()
{
    keying::CWSendState& cw = keying::cwSendState();
    if (cw.KeyboardCW == 0) {
        cw.KeyboardCW = 1;
        if (v_.lblDialog) {
            v_.lblDialog->setText(
                QStringLiteral("Keyboard CW mode is ON!  Press F12 to exit keyboard CW mode."));
            platform::setBackColor(v_.lblDialog, keyboardCWYellow());
        }
    } else {
        cw.KeyboardCW = 0;
        if (v_.lblDialog) {
            v_.lblDialog->setText(QString());
            platform::setBackColor(v_.lblDialog, logbook::messageTeal());
        }
    }
}

void HotKeys::Form_KeyPress(int& KeyAscii)
{
    if (CtrlKeyFlag == 1) {
        CtrlKeyFlag = 0;
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == key::Escape) {
        escape();
        KeyAscii = 0;
        return;
    }
    keying::CWSendState& cw = keying::cwSendState();
    keying::WinKeyState& wk = keying::winKeyState();
    if (wk.WKOpen != 0)
        wk.WKStatus = calls_.wk_getstatus();
    if (KeyAscii == key::Back && cw.KeyboardCW == 1) {
        if (wk.WKStatus > 0) {
            calls_.wk_backspace();
            KeyAscii = 0;
            return;
        }
        if (cw.CWSending == 1 && !cw.CWBuffer.isEmpty()) {
            cw.CWBuffer.chop(1);
            KeyAscii = 0;
            return;
        }
    }
    if (logbook::stationInfo().ContestMode == 0 && cw.KeyboardCW == 1) {
        // Every character goes to the sender, Enter and Space included, so
        // that nothing typed reaches the entry fields or logs a contact.
        logbook::Capital(KeyAscii);
        cw.CWBuffer += QChar(KeyAscii);
        if (cw.CWSending == 0)
            calls_.LoopThroughCWBuffer();
        KeyAscii = 0;
    }
}

void HotKeys::escape()
{
    keying::CWSendState& cw = keying::cwSendState();
    keying::WinKeyState& wk = keying::winKeyState();
    if (logbook::stationInfo().ContestMode == kPhoneContest
        && windows_.phoneFrm()->MMControl1.Mode() == keying::WavePlayerControl::kModePlaying) {
        windows_.phoneFrm()->MMControl1.Command(QStringLiteral("Stop"));
        return;
    }
    if (cw.KeyingType == kWinKey && wk.WKOpen != 0) {
        wk.WKStatus = calls_.wk_getstatus();
        if (wk.WKStatus > 0) {
            calls_.wk_clearbuf();
            cw.CWBuffer.clear();
            return;
        }
    }
    if (cw.CWSending == 0) {
        entryRow_.ClearEntryFields();
        return;
    }
    // The sender reads the buffer before each character: it stops after the
    // one in progress, and the entry row stays as it is.
    cw.CWBuffer.clear();
}

void HotKeys::Form_KeyUp(int&, int)
{
    // The character of a Ctrl chord comes with its key-down; a flag still set
    // when a key is released belongs to a chord that typed nothing (Ctrl
    // pressed alone, Ctrl with an arrow) and must not eat the next character.
    CtrlKeyFlag = 0;
}

} // namespace mainwin
