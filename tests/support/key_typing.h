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

// Shows `window`, makes it the active window and puts the focus in
// `control`, so that typed keys reach that control; false when the window
// never got the keyboard.
[[nodiscard]] bool showWithFocusIn(QWidget* window, QWidget* control);

} // namespace testing
