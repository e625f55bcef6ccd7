#pragma once
// Window-wide key preview with the classic key codes. For every key aimed at
// a control of the window, in this order: the window's KeyDown, the control's
// KeyDown, then for a key that types a character the window's KeyPress, the
// control's KeyPress, and last the (possibly replaced) character is inserted.
// A KeyDown handler that sets the code to 0 stops the key's own action (an
// arrow, Delete, a function key); a KeyPress handler that sets the character
// to 0 swallows it, one that replaces it gets the replacement inserted.

#include <QObject>
#include <QPointer>
#include <functional>
#include <unordered_map>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace platform {

namespace key {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19, Escape = 27,
              Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39,
              Down = 40, Insert = 45, Delete = 46, F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117,
              F7 = 118, F8 = 119, F9 = 120, F10 = 121, F11 = 122, F12 = 123, F13 = 124;
}
// Shift argument of KeyDown.
constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

// The classic code of a Qt key (letters and digits are their upper-case
// character codes); 0 for keys without one.
int classicKeyCode(int qtKey);
int classicShift(int qtModifiers);
// The character a key event types, as a single-byte code: 8 Backspace, 13
// Enter, 27 Esc, control codes for Ctrl+letter; 0 when it types nothing (a
// key held with Alt or Meta types nothing).
int keyAscii(const QKeyEvent* e);

using KeyDownHandler = std::function<void(int& keyCode, int shift)>;
using KeyPressHandler = std::function<void(int& keyAscii)>;
using FocusHandler = std::function<void()>;

// Keeps every key held with Alt or Meta from typing into a text box of any
// window of the program: such a key is a command, and one that no access key
// or shortcut took still reaches the focused text box with its letter, which
// the box would insert. (Qt's text boxes refuse a character held with Ctrl
// themselves; the Ctrl commands of a box, copy, paste, select all, go on.)
// Installed once, before any key preview, so that the window-wide handlers
// still see the key first.
void guardTextBoxes();

// Makes a button's access key (Alt with its underlined letter) click it at
// once, as the key is pressed, and once for each press: the repeats of a
// held key click nothing. Qt shows the press for a moment first and clicks
// only then: a window closed by its Done button stayed up that long, and the
// keys the operator typed next went into it instead of the window beneath.
// Installed with the key previews.
void clickAccessKeysAtOnce();
// The press an access key is making of `button` runs nothing: on its way
// the key moved the focus towards the button, and what the focus met there
// (a value refused as the operator left its box) kept the focus, and the
// keys that follow, where they were. Only the press under way is spent: the
// next is the operator's own.
void spendAccessKeyPress(QAbstractButton* button);

class KeyPreview : public QObject {
    Q_OBJECT
public:
    // Watches every key aimed at `window` or at any of its controls. The
    // first one also installs the text box guard.
    explicit KeyPreview(QWidget* window);
    ~KeyPreview() override;

    void setFormKeyDown(KeyDownHandler h) { formKeyDown_ = std::move(h); }
    void setFormKeyUp(KeyDownHandler h) { formKeyUp_ = std::move(h); }
    void setFormKeyPress(KeyPressHandler h) { formKeyPress_ = std::move(h); }
    void setKeyDown(QWidget* control, KeyDownHandler h);
    void setKeyPress(QWidget* control, KeyPressHandler h);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKeyPress(QWidget* receiver, QKeyEvent* e);
    bool alreadyRanFor(QWidget* receiver, const QEvent* event) const;

    QPointer<QWidget> window_;
    // The key press the handlers last ran for, and the control it went to:
    // Qt passes a key nobody took on to the control's parents, and a handler
    // that moved the focus (a box, a window it opened) would otherwise make
    // one of them look like the key's first receiver.
    const QEvent* ranFor_ = nullptr;
    QPointer<QWidget> ranReceiver_;
    KeyDownHandler formKeyDown_;
    KeyDownHandler formKeyUp_;
    KeyPressHandler formKeyPress_;
    std::unordered_map<QWidget*, KeyDownHandler> keyDown_;
    std::unordered_map<QWidget*, KeyPressHandler> keyPress_;
};

// Runs `gotFocus` / `lostFocus` when the control gains or loses the focus;
// they run inside the focus change, before setFocus returns.
void onFocus(QWidget* control, FocusHandler gotFocus, FocusHandler lostFocus = {});

// Makes `window` the active window at once and asks the window system to
// give it the keyboard, which it does only some time later: the keys already
// on their way, and focus changes made meanwhile, then work on the window as
// on the active one (its focused control gets the keys, with the window's
// key handling, and a field that gains or loses the focus runs its rules).
void takeKeyboard(QWidget* window);

// A Tab keystroke to the window, as if the operator pressed Tab: handled by
// the window's focused control before this returns, so that it comes before
// any key still waiting in the queue.
void sendTab(QWidget* window);

} // namespace platform
