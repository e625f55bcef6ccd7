#pragma once
// The main window's own key handlers, which see every key before the focused
// control does: Ctrl keys open the station's windows, function keys send the
// CW or voice messages, the arrows change the CW speed, F12 turns keyboard CW
// on and off, Esc stops sending or clears the entry row, and in keyboard CW
// typed characters go to the CW sender instead of the entry fields.

#include <cstdint>

namespace logbook {
class EntryRow;
class MainWindow;
struct MainView;
struct Procedures;
} // namespace logbook

namespace mainwin {

class ChildWindows;
struct SubsystemCalls;

class HotKeys {
public:
    HotKeys(
        logbook::MainWindow& main, logbook::EntryRow& entryRow, ChildWindows& windows, SubsystemCalls& calls);

    // Key codes and characters are the classic ones (platform/keys.h). Each
    // handler sets its argument to 0 to take the key or character.
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_KeyPress(int& KeyAscii);
    void Form_KeyUp(int& KeyCode, int Shift);

    // 1 while the character of a Ctrl key is still to be discarded.
    uint8_t ctrlKeyFlag() const { return CtrlKeyFlag; }

private:
    // True when the key is one of the Ctrl shortcuts; it has then been taken.
    bool ctrlShortcut(int& KeyCode);
    void stopRepeats();
    void phoneKeyDown(int& KeyCode);
    void cwKeyDown(int& KeyCode);
    void toggleKeyboardCW();
    void escape();

    logbook::MainWindow& main_;
    logbook::MainView& v_;
    logbook::EntryRow& entryRow_;
    ChildWindows& windows_;
    SubsystemCalls& calls_;
    uint8_t CtrlKeyFlag = 0;
};

} // namespace mainwin
