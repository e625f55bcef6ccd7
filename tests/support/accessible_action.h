#pragma once
// A control worked as a screen reader works it: through its accessible
// interface's actions, which press or toggle it without moving the focus.

#include <QString>

class QWidget;

namespace testing {

// Runs the named action of the control's accessible interface; false when
// the control offers no such action.
bool doAccessibleAction(QWidget* control, const QString& action);

// Presses a button as a screen reader does: the focus stays where it is.
bool pressAsScreenReader(QWidget* button);

} // namespace testing
