#pragma once
// Types a string of keys into a window through the platform's own key
// routing, as an operator would.

#include <QString>
#include <Qt>

class QWidget;
class QWindow;

namespace testing {

// Every character is one key press; a blank is Space. Named keys go in
// braces: {Enter} {Tab} {BackTab} {BS} {Esc} {End} {Home} {Left} {Right}.
void typeKeys(QWindow* window, const QString& keys);

// The same keys typed ahead while the program was busy: they all wait in the
// queue and are then handled one after another, with nothing the program
// posted itself in between.
void typeAhead(QWindow* window, const QString& keys);

// Holds `key` down with `modifiers` as a keyboard does, each event through
// the window system's routing into `window` and handled before the next: the
// modifier keys pressed, the key's press, `repeats` presses marked as its
// auto-repeat, then the key and the modifiers released.
void holdKey(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats);

// Shows `window`, makes it the active window and puts the focus in
// `control`, so that typed keys reach that control; false when the window
// never got the keyboard.
[[nodiscard]] bool showWithFocusIn(QWidget* window, QWidget* control);

} // namespace testing
