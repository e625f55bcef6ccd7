/*
 * Turns a string of keys in brace notation into key events and feeds them to a window in three
 * ways: one click at a time through QTest with events handled after each (typeKeys), all posted to
 * the queue at once (typeAhead), or held down with timed repeats (holdKey). parseKeys is shared by
 * the first two, while holdKey builds its own run of modifier presses, key press, repeats and
 * releases. showWithFocusIn and typeOver set up the focus that typed keys need, and return false
 * when it never came.
 */
#include "support/key_typing.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testing {

namespace {

// One key to send: the Qt key code and modifiers for the event, and the character that goes with
// it, which decides whether typeKeys sends it as text or as a code.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    char ascii; // 0 for a named key without a character
};

// The keys of `keys`, in the notation of typeKeys.
QList<Key> parseKeys(const QString& keys)
{
    // Names written between braces map to their key, and BackTab is sent with Shift held. Any name
    // not in this table stops the test through qFatal.
    static const QHash<QString, Key> named = {
        {"Enter", {Qt::Key_Return, Qt::NoModifier, '\r'}},
        {"Tab", {Qt::Key_Tab, Qt::NoModifier, '\t'}},
        {"BackTab", {Qt::Key_Backtab, Qt::ShiftModifier, 0}},
        {"BS", {Qt::Key_Backspace, Qt::NoModifier, '\b'}},
        {"Esc", {Qt::Key_Escape, Qt::NoModifier, 0x1b}},
        {"End", {Qt::Key_End, Qt::NoModifier, 0}},
        {"Home", {Qt::Key_Home, Qt::NoModifier, 0}},
        {"Left", {Qt::Key_Left, Qt::NoModifier, 0}},
        {"Right", {Qt::Key_Right, Qt::NoModifier, 0}},
    };
    QList<Key> out;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        // A brace starts a name: the text up to the next closing brace is looked up, and the index
        // jumps to that brace, so "{Enter}x" yields two Keys.
        if (c == QLatin1Char('{')) {
            const qsizetype end = keys.indexOf(QLatin1Char('}'), i);
            const QString name = keys.mid(i + 1, end - i - 1);
            i = end;
            const auto it = named.find(name);
            if (it == named.end())
                qFatal("typeKeys: unknown key {%s}", qPrintable(name));
            out << *it;
        } else {
            // Any other character is one key, and QTest::asciiToKey gives its code, so 'a' becomes
            // Qt::Key_A and a blank becomes Qt::Key_Space.
            const char ascii = c.toLatin1();
            out << Key {QTest::asciiToKey(ascii), Qt::NoModifier, ascii};
        }
    }
    return out;
}

} // namespace

void typeKeys(QWindow* window, const QString& keys)
{
    for (const Key& k : parseKeys(keys)) {
        // Printable characters go through the char overload of keyClick, which carries the text.
        // Enter, Tab, BS and Esc have control characters below a blank, and the named keys have
        // none, so these go by key code with their modifiers.
        if (k.ascii >= ' ')
            QTest::keyClick(window, k.ascii);
        else
            QTest::keyClick(window, k.key, k.modifiers);
        // A key may post another (Space in the section field sends a Tab).
        QCoreApplication::processEvents();
    }
}

// Each press and release is posted before any is handled, so all of them wait ahead of anything
// the program posts while handling the first; the single processEvents at the end then runs them.
void typeAhead(QWindow* window, const QString& keys)
{
    for (const Key& k : parseKeys(keys)) {
        // Named keys without a character carry empty text.
        const QString text = k.ascii ? QString(QLatin1Char(k.ascii)) : QString();
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, k.key, k.modifiers, text));
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, k.key, k.modifiers, text));
    }
    QCoreApplication::processEvents();
}

// The static counter moves on by 100000 at each call, so the time stamps of one hold never meet
// those of another.
void holdKey(
    QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats, Repeats as, Qt::Key letGo)
{
    // Times well apart from one hold to the next, and from those Qt gives.
    static quint64 clock = 1'000'000'000;
    clock += 100'000;
    quint64 time = clock;
    const auto send
        = [&](QEvent::Type type, int k, Qt::KeyboardModifiers held, const QString& text, bool autoRepeat) {
              // Marked repeats enter through qt_handleKeyEvent, as the window system's keys do.
              // The other events are sent straight to the focus widget, or to the active window
              // when nothing has focus, with the time stamp set by hand.
              if (as == Repeats::Marked) {
                  qt_handleKeyEvent(window, type, k, held, text, autoRepeat);
              } else {
                  QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget()
                                                            : QApplication::activeWindow();
                  QKeyEvent e(type, k, held, text, autoRepeat);
                  e.setTimestamp(time);
                  QApplication::sendEvent(to, &e);
              }
              // Each event is handled before the next one is built.
              QCoreApplication::processEvents();
          };
    static const QList<QPair<Qt::Key, Qt::KeyboardModifier>> modifierKeys
        = {{Qt::Key_Shift, Qt::ShiftModifier}, {Qt::Key_Control, Qt::ControlModifier},
            {Qt::Key_Alt, Qt::AltModifier}};
    const auto textOf = [](Qt::Key k) {
        const char ascii = QTest::keyToAscii(k);
        return ascii ? QString(QLatin1Char(ascii)) : QString();
    };
    // letGo is pressed first, and its release is held back until just before the key's press, at
    // that same time stamp.
    if (letGo != Qt::Key_unknown) {
        send(QEvent::KeyPress, letGo, Qt::NoModifier, textOf(letGo), false);
        time += 20;
    }
    Qt::KeyboardModifiers held;
    // Each modifier press carries the modifiers held so far: with Shift and Control, Shift's press
    // carries Shift and Control's carries Shift|Control.
    for (const auto& [k, m] : modifierKeys) {
        if (modifiers & m) {
            send(QEvent::KeyPress, k, held |= m, {}, false);
            time += 20;
        }
    }
    const QString text = textOf(key);
    if (letGo != Qt::Key_unknown)
        send(QEvent::KeyRelease, letGo, modifiers, textOf(letGo), false);
    send(QEvent::KeyPress, key, modifiers, text, false);
    // The first repeat after 660 ms, then one each 40 ms.
    time += 660;
    for (int i = 0; i < repeats; ++i, time += 40) {
        // Unmarked pairs put a release at the same time stamp before each repeat press, and
        // neither event is marked as autoRepeat.
        if (as == Repeats::UnmarkedPairs)
            send(QEvent::KeyRelease, key, modifiers, text, false);
        send(QEvent::KeyPress, key, modifiers, text, as == Repeats::Marked);
    }
    send(QEvent::KeyRelease, key, modifiers, text, false);
    // Modifiers are let go in reverse order. Each release still carries the modifiers down at that
    // moment, including its own, and only then is that modifier cleared from held.
    for (auto it = modifierKeys.rbegin(); it != modifierKeys.rend(); ++it) {
        if (modifiers & it->second) {
            time += 20;
            send(QEvent::KeyRelease, it->first, held, {}, false);
        }
        held &= ~it->second;
    }
}

// The focus is set only once the window is active, so that it stays in control. Both waits use
// QTest's default time limit.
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

bool typeOver(QLineEdit* box, const QString& keys)
{
    // The click moves the focus as the operator's would, and the wait covers the focus change
    // arriving through events.
    QTest::mouseClick(box, Qt::LeftButton);
    if (!QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }))
        return false;
    // With everything selected, the first typed character replaces the old text.
    box->selectAll();
    typeKeys(box->window()->windowHandle(), keys);
    return true;
}

} // namespace testing
