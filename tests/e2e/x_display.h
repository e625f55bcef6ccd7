#pragma once
// The harness's own connections to an X server. Xlib ends the whole process
// on a request that fails (a window that went away a moment ago: BadWindow)
// and on a connection that breaks (the server ended): for the harness both
// are answers, which the caller uses ("the window has gone") or reports. A
// connection opened here keeps them as such; connections of anyone else in
// the process (Qt's, in a test that runs the program's windows on the
// display) keep the handlers they had.

#include <QString>
#include <X11/Xlib.h>
#include <map>
#include <utility>

namespace e2e {

class XDisplay {
public:
    // Opens display `name`; none for an empty name, where Xlib would take
    // $DISPLAY, someone else's screen (a server that did not start has no
    // name).
    explicit XDisplay(const QString& name)
    {
        if (name.isEmpty())
            return;
        installHandlers();
        d_ = XOpenDisplay(name.toLatin1().constData());
        if (!d_)
            return;
        open()[d_] = this;
        XSetIOErrorExitHandler(d_, &XDisplay::onLost, this);
    }
    ~XDisplay() { close(); }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    explicit operator bool() const { return d_ != nullptr; }
    Display* get() const { return d_; }
    Window root() const { return DefaultRootWindow(d_); }

    // Waits until the server has dealt with every request sent so far.
    // True when all that were sent since the sync() before went through;
    // else error() holds the code of the first that failed (BadWindow for
    // a window that has gone), or the connection was lost.
    [[nodiscard]] bool sync()
    {
        if (!d_)
            return false;
        if (!lost_)
            XSync(d_, False);
        last_ = std::exchange(pending_, {});
        return !lost_ && last_.error == Success;
    }
    int error() const { return last_.error; }
    bool lost() const { return lost_; }
    // What the last sync() found wrong, for a failure's message.
    QString failure() const
    {
        if (!d_)
            return QStringLiteral("no connection to the X server");
        if (lost_)
            return QStringLiteral("the connection to the X server was lost");
        if (last_.error == Success)
            return QStringLiteral("no X request failed");
        char text[128] = {};
        XGetErrorText(d_, last_.error, text, sizeof text);
        return QStringLiteral("%1 on X request %2").arg(QString::fromLatin1(text)).arg(last_.request);
    }

    void close()
    {
        if (!d_)
            return;
        open().erase(d_);
        XCloseDisplay(d_);
        d_ = nullptr;
    }

private:
    static std::map<Display*, XDisplay*>& open()
    {
        static std::map<Display*, XDisplay*> displays;
        return displays;
    }
    static XDisplay* ours(Display* d)
    {
        const auto it = open().find(d);
        return it == open().end() ? nullptr : it->second;
    }

    // Once per process, in front of the handlers there were.
    static void installHandlers()
    {
        static const bool installed = [] {
            previousError() = XSetErrorHandler(&XDisplay::onError);
            previousIOError() = XSetIOErrorHandler(&XDisplay::onIOError);
            return true;
        }();
        (void)installed;
    }
    static XErrorHandler& previousError()
    {
        static XErrorHandler h = nullptr;
        return h;
    }
    static XIOErrorHandler& previousIOError()
    {
        static XIOErrorHandler h = nullptr;
        return h;
    }

    static int onError(Display* d, XErrorEvent* e)
    {
        if (XDisplay* x = ours(d)) {
            // The first failure is the one to tell: later ones follow from it.
            if (x->pending_.error == Success)
                x->pending_ = {e->error_code, e->request_code};
            return 0;
        }
        return previousError() ? previousError()(d, e) : 0;
    }
    // Xlib's own handler ends the process here; for a connection of ours
    // it returns, and the exit handler below marks the connection lost.
    static int onIOError(Display* d)
    {
        if (ours(d))
            return 0;
        return previousIOError() ? previousIOError()(d) : 0;
    }
    static void onLost(Display*, void* self) { static_cast<XDisplay*>(self)->lost_ = true; }

    struct Failure {
        int error = Success;
        int request = 0;
    };
    Display* d_ = nullptr;
    Failure pending_; // since the last sync()
    Failure last_; // found by the last sync()
    bool lost_ = false;
};

// The window the server of `display` gives the keyboard to; None when it
// gives it to none, or cannot be asked.
inline Window inputFocus(const QString& display)
{
    XDisplay d(display);
    Window focus = None;
    int revert = 0;
    if (d)
        XGetInputFocus(d.get(), &focus, &revert);
    return d.sync() ? focus : None;
}

} // namespace e2e
