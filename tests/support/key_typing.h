#pragma once
// Types a string of keys into a window through the platform's own key
// routing, as an operator would.

#include <QMetaType>
#include <QString>
#include <Qt>

class QLineEdit;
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

// How the window system hands in the repeats of a held key.
enum class Repeats {
    // Each as a press marked as a repeat.
    Marked,
    // Each as a release and a press at one instant that Qt did not mark: it
    // marks them only when the press is in as it handles the release, which
    // on a busy machine it may not be.
    UnmarkedPairs,
};

// Holds `key` down with `modifiers` as a keyboard does, each event routed to
// the window's focused control and handled before the next: the modifier
// keys pressed, the key's press, `repeats` repeats, then the key and the
// modifiers released. Marked repeats come through the window system's
// routing; unmarked pairs, which need times of their own, are sent to the
// focused control, which tries a press as a shortcut first as Qt does.
// `letGo`, when given, is a key pressed before the modifiers and let go at
// the very time of the key's press (the same time stamp only where the
// events carry times of their own: unmarked pairs).
void holdKey(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats,
    Repeats as = Repeats::Marked, Qt::Key letGo = Qt::Key_unknown);

// Shows `window`, makes it the active window and puts the focus in
// `control`, so that typed keys reach that control; false when the window
// never got the keyboard.
[[nodiscard]] bool showWithFocusIn(QWidget* window, QWidget* control);

// Clicks into `box`, as the operator goes into it with the mouse, selects
// what it holds and types `keys` over it through its window's key routing;
// false when the box never got the focus.
[[nodiscard]] bool typeOver(QLineEdit* box, const QString& keys);

} // namespace testing

// A column of test tables.
Q_DECLARE_METATYPE(testing::Repeats)
