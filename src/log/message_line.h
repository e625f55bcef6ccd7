#pragma once
// The colours of the message line and the partial-call label.

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace logbook {

// The message line's normal background.
inline QColor messageTeal()
{
    return QColor(0, 192, 192);
}
// The message line while it names a duplicate.
inline QColor duplicateRed()
{
    return QColor(255, 0, 0);
}
// The partial-call label while it is empty.
inline QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

} // namespace logbook
