#include "platform/window_frame.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <xcb/xcb.h>

namespace platform {

namespace {
// A window manager on X may frame a window without moving or resizing it
// (it keeps the inside where the program put it and draws the frame around
// it): then the only news of the frame is the window's _NET_FRAME_EXTENTS
// property, and Qt turns that into no event at all. So the watcher also
// hears the window's property changes on X, and looks at the frame again
// once Qt has taken the change in.
class FrameWatcher : public QObject, public QAbstractNativeEventFilter {
public:
    FrameWatcher(QWidget* window, std::function<void()> maybeChanged)
        : QObject(window)
        , window_(window)
        , maybeChanged_(std::move(maybeChanged))
    {
        window->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FrameWatcher() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show || e->type() == QEvent::Move || e->type() == QEvent::Resize)
            maybeChanged_();
        return false;
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const WId id = window_->internalWinId();
        if (id && reinterpret_cast<const xcb_property_notify_event_t*>(event)->window == id)
            QMetaObject::invokeMethod(
                this, [this] { maybeChanged_(); }, Qt::QueuedConnection);
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> maybeChanged_;
};
} // namespace

QMargins windowFrame(const QWidget* window)
{
    if (!window || !window->isWindow() || !window->testAttribute(Qt::WA_WState_Created))
        return {};
    // The platform's frame, not QWidget::frameGeometry(): the widget keeps
    // its own copy, taken when the window last moved or was resized, which
    // stays at nothing when the window manager frames the window in place.
    const QWindow* handle = window->windowHandle();
    if (!handle || !handle->handle())
        return {};
    // A frame still being built may read as less than nothing.
    const QMargins m = handle->frameMargins();
    return {std::max(0, m.left()), std::max(0, m.top()), std::max(0, m.right()), std::max(0, m.bottom())};
}

QObject* watchWindowFrame(QWidget* window, std::function<void()> maybeChanged)
{
    return new FrameWatcher(window, std::move(maybeChanged));
}

} // namespace platform
