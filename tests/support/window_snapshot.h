#pragma once
// What the operator can read in a window, item by item, so that a test can
// say which items an action changed and that it changed no other.

#include <QMap>
#include <QString>

class QWidget;

namespace testing {

// Every label, text box, button, list and menu item of `window` and of
// the windows it owns, and its title: "objectName" (with the path of
// unnamed parents) mapped to its text and state.
QMap<QString, QString> windowSnapshot(const QWidget& window);

// The items whose text or state differs between `before` and `after`
// (also those found in one of them only).
QStringList changedItems(const QMap<QString, QString>& before, const QMap<QString, QString>& after);

} // namespace testing
