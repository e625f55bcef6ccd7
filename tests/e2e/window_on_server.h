#pragma once
// Top-level windows as the X server has them, for the end-to-end tests that
// check where windows stand: the inside and the frame the window manager
// drew around it, the work area it gives out, and waits that end once the
// program and the manager have done with a window.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

// After Qt's headers: it brings in the X library, whose names clash with Qt's.
#include "e2e/real_program.h"

#include <X11/Xatom.h>

namespace e2e {

// The work area the window manager gives out on the root window
// (_NET_WORKAREA, of the first desktop); nothing where no manager runs.
inline std::optional<QRect> netWorkArea(const QString& display)
{
    XDisplay d(display);
    if (!d)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    std::optional<QRect> area;
    if (XGetWindowProperty(d.get(), d.root(), XInternAtom(d.get(), "_NET_WORKAREA", False), 0, 4, False,
            XA_CARDINAL, &type, &format, &items, &left, &data)
            == Success
        && format == 32 && items >= 4) {
        const long* v = reinterpret_cast<const long*>(data);
        area = QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
    }
    if (data)
        XFree(data);
    if (!d.sync())
        qWarning("the work area was not read: %s", qPrintable(d.failure()));
    return area;
}

// A window as the X server has it: its inside on the screen, and the frame
// the window manager says it drew around it (_NET_FRAME_EXTENTS), if any.
struct OnTheServer {
    QRect inside;
    std::optional<QMargins> frame;

    QRect outside() const { return inside.marginsAdded(frame.value_or(QMargins())); }
    bool operator==(const OnTheServer&) const = default;
};

inline std::optional<OnTheServer> onTheServer(const QString& display, WId id)
{
    XDisplay d(display);
    if (!d)
        return std::nullopt;
    const Window w = Window(id);
    OnTheServer found;
    XWindowAttributes a {};
    int x = 0, y = 0;
    Window child = None;
    if (!XGetWindowAttributes(d.get(), w, &a)
        || !XTranslateCoordinates(d.get(), w, d.root(), 0, 0, &x, &y, &child))
        return std::nullopt;
    found.inside = QRect(x, y, a.width, a.height);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d.get(), w, XInternAtom(d.get(), "_NET_FRAME_EXTENTS", False), 0, 4, False,
            XA_CARDINAL, &type, &format, &items, &left, &data)
            == Success
        && format == 32 && items == 4) {
        // left, right, top, bottom
        const long* v = reinterpret_cast<const long*>(data);
        found.frame = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    if (data)
        XFree(data);
    if (!d.sync())
        return std::nullopt;
    return found;
}

inline QString describe(const std::optional<OnTheServer>& w)
{
    if (!w)
        return QStringLiteral("(the window is not on the server)");
    if (!w->frame)
        return QStringLiteral("inside %1, no frame").arg(describe(w->inside));
    return QStringLiteral("inside %1, with its frame %2").arg(describe(w->inside), describe(w->outside()));
}

// Lets the windows of this process run, and the window manager when
// `managed`, until `window` (one of them) as the server has it meets
// `holds`. Empty when it did,
// else what became of it. A window that stands still elsewhere fails at
// once, not at the end of a time limit: still through three rounds in a
// row, each one in which the program dealt with all that had come to it and
// sent all it had to send, the manager answered a question asked after
// that, and the program then dealt with what the manager did meanwhile.
// The rounds are counted, not timed: a slow machine makes them slower, not
// fewer. `seen` is the last look.
inline QString untilOnTheServer(QWidget* window, bool managed, std::optional<OnTheServer>& seen,
    const std::function<bool(const OnTheServer&)>& holds)
{
    constexpr int kStillRounds = 3;
    const QString display = qEnvironmentVariable("DISPLAY");
    const auto programRound = [] {
        QCoreApplication::processEvents();
        QGuiApplication::sync();
        QCoreApplication::processEvents();
    };
    programRound();
    seen = onTheServer(display, window->winId());
    if (seen && holds(*seen))
        return {};
    std::unique_ptr<ManagerRoundTrip> manager
        = managed ? std::make_unique<ManagerRoundTrip>(display) : nullptr;
    QElapsedTimer waited;
    waited.start();
    int still = 0;
    for (;;) {
        const std::optional<OnTheServer> before = seen;
        const QRect widgetBefore = window->frameGeometry();
        if (manager) {
            if (const QString failure = manager->run(); !failure.isEmpty())
                return failure;
            programRound();
        }
        programRound();
        seen = onTheServer(display, window->winId());
        if (seen && holds(*seen))
            return {};
        still = seen == before && window->frameGeometry() == widgetBefore ? still + 1 : 0;
        if (still == kStillRounds)
            return QStringLiteral("it stood still as %1").arg(describe(seen));
        if (waited.elapsed() > kWindowWaitMs)
            return QStringLiteral("it was still moving after %1 ms, last %2")
                .arg(kWindowWaitMs)
                .arg(describe(seen));
    }
}

} // namespace e2e
