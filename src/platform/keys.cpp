#include "platform/keys.h"

#include "platform/close_leads.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace platform {

int classicKeyCode(int k)
{
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k;
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return key::F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return key::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return key::Return;
    case Qt::Key_Shift:
        return key::Shift;
    case Qt::Key_Control:
        return key::Control;
    case Qt::Key_Alt:
        return key::Menu;
    case Qt::Key_Pause:
        return key::Pause;
    case Qt::Key_Escape:
        return key::Escape;
    case Qt::Key_Space:
        return key::Space;
    case Qt::Key_PageUp:
        return key::PageUp;
    case Qt::Key_PageDown:
        return key::PageDown;
    case Qt::Key_End:
        return key::End;
    case Qt::Key_Home:
        return key::Home;
    case Qt::Key_Left:
        return key::Left;
    case Qt::Key_Up:
        return key::Up;
    case Qt::Key_Right:
        return key::Right;
    case Qt::Key_Down:
        return key::Down;
    case Qt::Key_Insert:
        return key::Insert;
    case Qt::Key_Delete:
        return key::Delete;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 191;
    case Qt::Key_Minus:
        return 189;
    case Qt::Key_Period:
        return 190;
    case Qt::Key_Comma:
        return 188;
    default:
        return 0;
    }
}

int classicShift(int m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= kShiftMask;
    if (m & Qt::ControlModifier)
        s |= kCtrlMask;
    if (m & Qt::AltModifier)
        s |= kAltMask;
    return s;
}

int keyAscii(const QKeyEvent* e)
{
    const int k = e->key();
    // The keys that type a control character are taken from the key code:
    // their event text differs between platforms.
    if (k == Qt::Key_Return || k == Qt::Key_Enter)
        return key::Return;
    if (k == Qt::Key_Backspace)
        return key::Back;
    if (k == Qt::Key_Escape)
        return key::Escape;
    if (k == Qt::Key_Space && !(e->modifiers() & Qt::ControlModifier))
        return key::Space;
    if (e->modifiers() & Qt::ControlModifier) {
        if (k >= Qt::Key_A && k <= Qt::Key_Z)
            return k - Qt::Key_A + 1;
        return 0;
    }
    if (e->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const QString t = e->text();
    if (t.size() != 1)
        return 0;
    const ushort u = t.at(0).unicode();
    if (u < key::Space || u > 255 || u == 127)
        return 0;
    return u;
}

namespace {

// A key held with Alt or Meta that carries a character to type.
bool typesWithAltOrMeta(const QKeyEvent* e)
{
    if (!(e->modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

class TextBoxGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // Every widget that takes typed text (line and text edits, spin and
        // editable combo boxes) asks for input methods.
        auto* w = qobject_cast<QWidget*>(watched);
        return w && w->testAttribute(Qt::WA_InputMethodEnabled)
            && typesWithAltOrMeta(static_cast<QKeyEvent*>(event));
    }
};

} // namespace

void guardTextBoxes()
{
    static QPointer<TextBoxGuard> guard;
    if (guard || !qApp)
        return;
    // Filters installed later run first: the key previews, installed after
    // this one, see every key before it is refused here.
    guard = new TextBoxGuard(qApp);
    qApp->installEventFilter(guard);
}

namespace {

// The button whose access key's press was spent on the way to it, while
// that press is under way.
QPointer<QAbstractButton>& spentPress()
{
    static QPointer<QAbstractButton> button;
    return button;
}

class AccessKeyClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Before a key press is tried as a shortcut, the focused control
            // is asked whether it takes the key itself: the one place where
            // a shortcut's press is seen.
            repeated_ = isRepeat(static_cast<QKeyEvent*>(event));
            return false;
        case QEvent::KeyPress:
            // A press that comes as a key was no shortcut.
            repeated_ = false;
            letGo_ = {};
            return false;
        case QEvent::KeyRelease: {
            const auto* e = static_cast<QKeyEvent*>(event);
            repeated_ = false;
            letGo_ = e->isAutoRepeat() ? KeyAt {} : KeyAt {e->key(), e->timestamp()};
            return false;
        }
        case QEvent::Shortcut:
            break;
        default:
            return false;
        }
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button)
            return false;
        // One press of an access key acts once however long it is held:
        // a held Alt+L would log on and off at every repeat, writing a
        // record each time, and a held Go would start the tune anew before
        // it was done. The repeats are taken and dropped here, before Qt's
        // own handling of the key, which clicks again whenever its shown
        // press has ended.
        if (std::exchange(repeated_, false))
            return true;
        // A letter two buttons share moves between them, as Qt does it.
        if (!button->isEnabled() || static_cast<QShortcutEvent*>(event)->isAmbiguous())
            return false;
        spentPress() = nullptr;
        if (button->focusPolicy() != Qt::NoFocus)
            button->setFocus(Qt::ShortcutFocusReason);
        button->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        if (std::exchange(spentPress(), nullptr) != button)
            button->click();
        return true;
    }

private:
    struct KeyAt {
        int key = 0;
        quint64 time = 0;
    };

    // The window system repeats a held key as a release and a press at one
    // instant. Qt marks the two as a repeat only when the press has already
    // come in as it handles the release; on a busy machine it may not have,
    // and the press passes for a new one. A press at the very time of the
    // key's release, with no other key between, is a repeat all the same
    // (time 0 is an event that tells no time).
    bool isRepeat(const QKeyEvent* e) const
    {
        return e->isAutoRepeat()
            || (e->timestamp() != 0 && e->key() == letGo_.key && e->timestamp() == letGo_.time);
    }

    // The press being tried as a shortcut is a repeat.
    bool repeated_ = false;
    // The key last let go, while no key has come after it.
    KeyAt letGo_;
};

} // namespace

void spendAccessKeyPress(QAbstractButton* button)
{
    spentPress() = button;
}

void clickAccessKeysAtOnce()
{
    static QPointer<AccessKeyClicks> clicks;
    if (clicks || !qApp)
        return;
    clicks = new AccessKeyClicks(qApp);
    qApp->installEventFilter(clicks);
}

namespace {

// The one application filter through which every key preview sees the keys,
// the newest first. The previews are not application filters themselves:
// Qt walks its filter list by position, so a window made by a key (a keyer
// window loaded by its function key) would put its new filter in front and
// the same key would reach the running preview a second time.
class KeyPreviews : public QObject {
public:
    using QObject::QObject;
    QList<QPointer<QObject>> previews;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        // Walks a copy: a preview made or deleted by a key changes the list.
        const QList<QPointer<QObject>> now = previews;
        for (const QPointer<QObject>& p : now) {
            if (p && p->eventFilter(watched, event))
                return true;
        }
        return false;
    }
};

KeyPreviews* keyPreviews()
{
    static QPointer<KeyPreviews> all;
    if (!all && qApp) {
        guardTextBoxes();
        clickAccessKeysAtOnce();
        followCloses();
        all = new KeyPreviews(qApp);
        qApp->installEventFilter(all);
    }
    return all;
}

} // namespace

KeyPreview::KeyPreview(QWidget* window)
    : QObject(window)
    , window_(window)
{
    if (KeyPreviews* all = keyPreviews())
        all->previews.prepend(this);
}

KeyPreview::~KeyPreview()
{
    if (KeyPreviews* all = keyPreviews())
        all->previews.removeAll(this);
}

void KeyPreview::setKeyDown(QWidget* control, KeyDownHandler h)
{
    keyDown_[control] = std::move(h);
}
void KeyPreview::setKeyPress(QWidget* control, KeyPressHandler h)
{
    keyPress_[control] = std::move(h);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // A release ends the press: the next press is a new key, even when Qt
    // makes it at the same address.
    if (type == QEvent::KeyRelease)
        ranFor_ = nullptr;
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver || !window_ || receiver->window() != window_)
        return false;
    // A key that is not taken is passed on to the parents; the preview runs
    // once, for the control that first received it.
    QWidget* target = QApplication::focusWidget();
    if (target ? receiver != target : receiver != window_.data())
        return false;
    if (type == QEvent::KeyPress && alreadyRanFor(receiver, event))
        return false;
    auto* e = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyRelease) {
        if (formKeyUp_) {
            int code = classicKeyCode(e->key());
            if (code != 0)
                formKeyUp_(code, classicShift(e->modifiers()));
        }
        return false;
    }
    QPointer<QWidget> ranReceiver(receiver);
    const bool taken = handleKeyPress(receiver, e);
    // A handler that waited in a window of its own (a modal map) saw other
    // keys meanwhile, this one's release among them: the press it ran for is
    // marked again, so that Qt passing it on to the parents does not run
    // the handlers a second time.
    ranFor_ = e;
    ranReceiver_ = ranReceiver;
    return taken;
}

bool KeyPreview::alreadyRanFor(QWidget* receiver, const QEvent* event) const
{
    return event == ranFor_ && ranReceiver_ && receiver != ranReceiver_
        && receiver->isAncestorOf(ranReceiver_);
}

bool KeyPreview::handleKeyPress(QWidget* receiver, QKeyEvent* e)
{
    ranFor_ = e;
    ranReceiver_ = receiver;
    // Tab belongs to focus navigation and never reaches the handlers.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        return false;
    QPointer<QWidget> guard(receiver);
    const int shift = classicShift(e->modifiers());
    int code = classicKeyCode(e->key());
    if (code != 0 && formKeyDown_)
        formKeyDown_(code, shift);
    if (code != 0 && guard) {
        auto it = keyDown_.find(receiver);
        if (it != keyDown_.end() && it->second)
            it->second(code, shift);
    }
    const bool keyStopped = code == 0 && classicKeyCode(e->key()) != 0;

    const int original = keyAscii(e);
    if (original == 0)
        return keyStopped;

    int ascii = original;
    if (formKeyPress_)
        formKeyPress_(ascii);
    if (ascii != 0 && guard) {
        auto it = keyPress_.find(receiver);
        if (it != keyPress_.end() && it->second)
            it->second(ascii);
    }
    if (ascii == 0 || !guard)
        return true;
    if (ascii == original)
        return false;
    // A replaced character goes into the control that received the key.
    if (auto* edit = qobject_cast<QLineEdit*>(receiver)) {
        if (ascii == key::Back)
            edit->backspace();
        else if (ascii >= key::Space && !edit->isReadOnly())
            edit->insert(QString(QChar(ascii)));
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(receiver)) {
        if (ascii == key::Back)
            text->textCursor().deletePreviousChar();
        else if (ascii >= key::Space && !text->isReadOnly())
            text->insertPlainText(QString(QChar(ascii)));
    }
    return true;
}

namespace {
class FocusWatcher : public QObject {
public:
    FocusWatcher(QWidget* w, FocusHandler got, FocusHandler lost)
        : QObject(w)
        , got_(std::move(got))
        , lost_(std::move(lost))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && got_)
            got_();
        else if (event->type() == QEvent::FocusOut && lost_)
            lost_();
        return false;
    }

private:
    FocusHandler got_;
    FocusHandler lost_;
};
} // namespace

void onFocus(QWidget* control, FocusHandler gotFocus, FocusHandler lostFocus)
{
    new FocusWatcher(control, std::move(gotFocus), std::move(lostFocus));
}

void takeKeyboard(QWidget* window)
{
    window->activateWindow();
    if (QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
}

void sendTab(QWidget* window)
{
    QWindow* handle = window ? window->window()->windowHandle() : nullptr;
    if (!handle)
        return;
    // Sent, not posted: keys the operator typed after the action that sends
    // it may already wait in the queue, and a posted Tab would come after
    // them.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &release);
}

} // namespace platform
