#pragma once
// Types a string of keys into a window through the platform's own key
// routing, as an operator would.

#include <QString>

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

// Shows `window`, makes it the active window and puts the focus in
// `control`, so that typed keys reach that control; false when the window
// never got the keyboard.
[[nodiscard]] bool showWithFocusIn(QWidget* window, QWidget* control);

} // namespace testing
