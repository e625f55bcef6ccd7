#pragma once
// Where the keyboard goes when a window of the program closes. One rule, for
// every window and every way of closing it (Done, OK, Cancel, Esc, the close
// box, a box's answer, a menu's item): when a window that has the keyboard
// closes, the keyboard goes where the close leads at once, before any key
// typed behind the close is handled, and nothing moves it later.
//
// The close leads
// - to a modal box that is up as the keys come (the closing code asks
//   something): a window it blocks takes no keys;
// - else to a window the close opened (a menu's item that opens a window);
// - else to the window of the control named for the close (CloseLeadsTo),
//   which gets the focus;
// - else to the window beneath the closed one (the nearest of its parents
//   still shown), where the focus goes where the window's own return rule
//   puts it (setReturnFocus), else stays with its focused control.
//
// The window system addresses each key to the window that has the keyboard
// as the key is typed: keys typed hard on the key or click that closes a
// window, before the program has taken the close in, are addressed to the
// closed window, also once it is gone. They follow the close too.

#include <QPointer>
#include <QWidget>
#include <functional>

namespace platform {

// Installed with the key previews.
void followCloses();

// `focus` puts the focus of `window` where it belongs when a close leads back
// to it (the main window: its entry row).
void setReturnFocus(QWidget* window, std::function<void()> focus);

// While one lives, a close that leads back to the window of `control` gives
// `control` the focus: the box a value was typed into, asked about in a box
// that opens meanwhile. With `selectText` a text box's text is selected, so
// that what the operator types replaces it. When no close led to the
// control's window meanwhile (nothing was asked in a window, or the close led
// elsewhere), the control, if shown, has the focus as this ends.
class CloseLeadsTo {
public:
    explicit CloseLeadsTo(QWidget* control, bool selectText = false);
    ~CloseLeadsTo();
    CloseLeadsTo(const CloseLeadsTo&) = delete;
    CloseLeadsTo& operator=(const CloseLeadsTo&) = delete;

private:
    QPointer<QWidget> before_;
    bool beforeSelect_;
    bool beforeLed_;
};

} // namespace platform
