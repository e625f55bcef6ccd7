#include "platform/close_leads.h"

#include "platform/keys.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <xcb/xcb.h>

namespace platform {

namespace {

// The nearest window beneath `closed` (its parent's window, or that one's
// parent's) that is still shown; null when none is.
QWidget* shownWindowBeneath(const QWidget* closed)
{
    for (QWidget* w = closed->parentWidget(); w; w = w->parentWidget()) {
        w = w->window();
        if (w->isVisible())
            return w;
    }
    return nullptr;
}

// A window's return rule, kept as a child of the window.
class ReturnFocus : public QObject {
public:
    ReturnFocus(QWidget* window, std::function<void()> focus)
        : QObject(window)
        , focus(std::move(focus))
    {
    }
    std::function<void()> focus;
};

// The control named for the closes to come, and whether one led to it.
struct Named {
    QPointer<QWidget> control;
    bool selectText = false;
    bool led = false;
};

Named& named()
{
    static Named now;
    return now;
}

// The named control takes the focus as its window takes the keyboard back:
// the control the focus passes over on the way was not left by the operator,
// and its leaving rules do not run.
void focusNamed(const Named& named)
{
    named.control->setFocus(Qt::ActiveWindowFocusReason);
    if (auto* box = qobject_cast<QLineEdit*>(named.control.data()); box && named.selectText)
        box->selectAll();
}

bool isClosable(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return type == Qt::Dialog || type == Qt::Window || type == Qt::Sheet || type == Qt::Popup;
}

class CloseLeads : public QObject, public QAbstractNativeEventFilter {
public:
    explicit CloseLeads(QObject* parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }
    ~CloseLeads() override
    {
        if (qApp)
            qApp->removeNativeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return followKey(watched, static_cast<QKeyEvent*>(event));
        case QEvent::Hide:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && isClosable(w))
                closed(w);
            return false;
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
                shown(w);
            return false;
        default:
            return false;
        }
    }

    // Keys addressed to a window that is gone: Qt knows no window to hand
    // them to and drops them. They are addressed here to where the close
    // led, and Qt hands them on as keys typed there.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        for (const Gone& gone : gone_) {
            if (gone.id != key->event)
                continue;
            if (liveWindow(gone.id))
                return false;
            QWidget* to = leadFrom(gone.beneath);
            if (to && to->internalWinId())
                key->event = xcb_window_t(to->internalWinId());
            return false;
        }
        return false;
    }

private:
    struct Gone {
        WId id = 0;
        QPointer<QWidget> beneath;
    };

    // A window that had the keyboard closed: the keyboard goes where the
    // close leads at once. A menu gives it back to the window it was over
    // by itself; the keys typed into it follow all the same.
    void closed(QWidget* w)
    {
        if (!hadKeyboard(w))
            return;
        closing_ = true;
        opened_ = nullptr;
        remember(w);
        if (!clearPending_) {
            // The close's own code has run once the program is back in the
            // loop it was in; a window shown after that is not the close's.
            clearPending_ = true;
            QTimer::singleShot(0, this, [this] {
                clearPending_ = false;
                closing_ = false;
            });
        }
        if (w->windowType() == Qt::Popup)
            return;
        if (QWidget* to = leadOf(w))
            giveKeyboard(to);
    }

    // A plain window that a close opens takes the keyboard; a modal one
    // takes it by being modal.
    void shown(QWidget* w)
    {
        if (!closing_ || w->isModal() || w->testAttribute(Qt::WA_ShowWithoutActivating)
            || (w->windowState() & Qt::WindowMinimized))
            return;
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Dialog && type != Qt::Window)
            return;
        // One that a modal box blocks hands the keyboard on to the box as
        // it gets it (Qt relays it there), and the keys typed behind the
        // close go to the box before any window the close opened.
        opened_ = w;
        takeKeyboard(w);
    }

    static bool hadKeyboard(const QWidget* w)
    {
        if (w->windowType() == Qt::Popup)
            return true;
        // Also when no window of the program had it: the keys would go
        // nowhere. A window that closes while a menu of its own is open had
        // it too: the menu, once closed, would give it back to a window that
        // is gone.
        const QWidget* active = QApplication::activeWindow();
        return !active || active == w;
    }

    QWidget* leadOf(const QWidget* closed) const { return leadFrom(shownWindowBeneath(closed)); }

    // `beneath` is the window beneath the closed one.
    QWidget* leadFrom(QWidget* beneath) const
    {
        // A window that a modal box blocks takes no keys.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
            return modal;
        // The window the close opened took the keyboard as it opened; the
        // next window that closes with the keyboard (it, first of all)
        // forgets it.
        if (opened_)
            return opened_;
        // The code that opened the closed window named where its close leads:
        // the window it was opened from, which need not be its parent (the
        // keyer's window belongs to the main window, opened from the CW one).
        if (const QWidget* control = named().control; control && control->isVisible())
            return control->window();
        return beneath && beneath->isVisible() ? beneath : nullptr;
    }

    static void giveKeyboard(QWidget* to)
    {
        takeKeyboard(to);
        if (QWidget* control = named().control; control && control->window() == to && control->isVisible()) {
            named().led = true;
            focusNamed(named());
            return;
        }
        for (QObject* child : to->children()) {
            if (auto* rule = dynamic_cast<ReturnFocus*>(child); rule && rule->focus) {
                rule->focus();
                return;
            }
        }
    }

    // Keys Qt hands to a closed window go where its close led, to the
    // focused control there, with that window's own key handling.
    bool followKey(QObject* watched, QKeyEvent* e)
    {
        auto* handle = qobject_cast<QWindow*>(watched);
        if (!handle || handle->isVisible())
            return false;
        QWidget* closed = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowHandle() == handle)
                closed = w;
        }
        if (!closed)
            return false;
        QWidget* to = leadOf(closed);
        if (!to || !to->windowHandle())
            return true;
        if (QApplication::activeWindow() != to)
            takeKeyboard(to);
        QKeyEvent key(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
            e->nativeModifiers(), e->text(), e->isAutoRepeat(), e->count());
        key.setTimestamp(e->timestamp());
        QCoreApplication::sendEvent(to->windowHandle(), &key);
        return true;
    }

    void remember(QWidget* w)
    {
        const WId id = w->internalWinId();
        if (!id)
            return;
        std::erase_if(gone_, [id](const Gone& g) { return g.id == id; });
        gone_.push_back({id, shownWindowBeneath(w)});
        constexpr size_t kRemembered = 8;
        while (gone_.size() > kRemembered)
            gone_.pop_front();
    }

    static bool liveWindow(WId id)
    {
        for (const QWidget* w : QApplication::topLevelWidgets()) {
            if (w->internalWinId() == id)
                return true;
        }
        return false;
    }

    bool closing_ = false;
    bool clearPending_ = false;
    QPointer<QWidget> opened_;
    // The windows that closed last with the keyboard, newest last.
    std::deque<Gone> gone_;
};

} // namespace

void followCloses()
{
    static QPointer<CloseLeads> leads;
    if (leads || !qApp)
        return;
    leads = new CloseLeads(qApp);
}

void setReturnFocus(QWidget* window, std::function<void()> focus)
{
    new ReturnFocus(window, std::move(focus));
}

CloseLeadsTo::CloseLeadsTo(QWidget* control, bool selectText)
    : before_(named().control)
    , beforeSelect_(named().selectText)
    , beforeLed_(named().led)
{
    named() = {control, selectText, false};
}

CloseLeadsTo::~CloseLeadsTo()
{
    // No close led back to the control's window (nothing was asked in a
    // window, or the close led elsewhere): the control has the focus all
    // the same.
    if (QWidget* control = named().control; control && !named().led && control->isVisible())
        focusNamed(named());
    named() = {before_, beforeSelect_, beforeLed_};
}

} // namespace platform
