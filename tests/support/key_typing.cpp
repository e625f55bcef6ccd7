#include "support/key_typing.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testing {

void typeKeys(QWindow* window, const QString& keys)
{
    static const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> named = {
        {"Enter", {Qt::Key_Return, Qt::NoModifier}},
        {"Tab", {Qt::Key_Tab, Qt::NoModifier}},
        {"BackTab", {Qt::Key_Backtab, Qt::ShiftModifier}},
        {"BS", {Qt::Key_Backspace, Qt::NoModifier}},
        {"Esc", {Qt::Key_Escape, Qt::NoModifier}},
        {"End", {Qt::Key_End, Qt::NoModifier}},
        {"Home", {Qt::Key_Home, Qt::NoModifier}},
        {"Left", {Qt::Key_Left, Qt::NoModifier}},
        {"Right", {Qt::Key_Right, Qt::NoModifier}},
    };
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        if (c == QLatin1Char('{')) {
            const qsizetype end = keys.indexOf(QLatin1Char('}'), i);
            const QString name = keys.mid(i + 1, end - i - 1);
            i = end;
            const auto it = named.find(name);
            if (it == named.end())
                qFatal("typeKeys: unknown key {%s}", qPrintable(name));
            QTest::keyClick(window, it->first, it->second);
        } else if (c == QLatin1Char(' ')) {
            QTest::keyClick(window, Qt::Key_Space);
        } else {
            QTest::keyClick(window, c.toLatin1());
        }
        // A key may post another (Space in the section field sends a Tab).
        QCoreApplication::processEvents();
    }
}

bool showWithFocusIn(QWidget* window, QWidget* control)
{
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    // The main window may still hold the activation for a moment.
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
        return false;
    control->setFocus();
    return QApplication::focusWidget() == control;
}

} // namespace testing
