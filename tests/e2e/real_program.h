#pragma once
// The real program under an X server of its own, driven as an operator drives
// it: the X server, the operator at the keyboard (xdotool), one run of the
// program in its own working folder and HOME, and a rig cable. Shared by the
// test programs in tests/e2e.

#include "support/fake_rig.h"
#include "support/line_record.h"
#include "support/morse_reading.h"
#include "support/pseudo_terminal.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QSizeF>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// After Qt's headers: it brings in the X library, whose names clash with Qt's.
#include "e2e/x_display.h"

namespace e2e {

// Bounds, not delays: every wait ends as soon as its condition holds. They
// are wide because a machine busy with a parallel build can keep a freshly
// started process (the X server, the program, xdotool) from the processor
// for many seconds; a wait that runs out is a failure, never a pass.
constexpr int kStartWaitMs = 30000;
constexpr int kServerWaitMs = 30000;
constexpr int kServerAttempts = 3;
constexpr int kToolWaitMs = 60000;
constexpr int kFocusWaitMs = 30000;
constexpr int kWindowWaitMs = 60000;
constexpr int kLogWaitMs = 30000;
constexpr int kEndWaitMs = 60000;

// The main window's title may begin with the marks of lost links.
const QString kMainWindow = QStringLiteral("^(\\[[^]]*\\] )*Tesmar's Quenda");
const QString kStationDialog = QStringLiteral("Amateur Station I.D.");
const QString kLogQuestion = QStringLiteral("^Open existing log\\?$");
const QString kSpottingWindow = QStringLiteral("DX Spotting Setup");
// The mark a lost spotting link puts at the start of the main window's title.
const QString kLostMark = QStringLiteral("[DX spotting stopped]");

// One contact's exchange as the operator hears it, in lower case.
struct Exchange {
    QString num, pre, call, ck, sec;
};

// The keys an operator types for `x` under a begin-field option: the fields
// in the option's order, either as one stream (the row moves on by itself)
// or with a Space after each field. Under "call twice" the Space after the
// precedence returns to the call, and a second Space goes on to the check.
inline QString keysFor(int tabOrder, bool spaces, const Exchange& x)
{
    if (!spaces)
        return tabOrder == 1 ? x.num + x.pre + x.call + x.ck + x.sec : x.call + x.num + x.pre + x.ck + x.sec;
    switch (tabOrder) {
    case 1:
        return QStringList {x.num, x.pre, x.call, x.ck, x.sec}.join(' ');
    case 2:
        return QStringList {x.call, x.num, x.pre, x.ck, x.sec}.join(' ');
    default:
        return QStringList {x.call, x.num, x.pre + ' ', x.ck, x.sec}.join(' ');
    }
}

// The first six fields of a logged contact: serial sent, then the exchange.
inline QString loggedAs(int serial, const Exchange& x)
{
    return QStringList {
        QString::number(serial), x.num, x.pre.toUpper(), x.call.toUpper(), x.ck, x.sec.toUpper()}
        .join(',');
}

// A "cw.txt" whose F1 is `f1`, keyed at `wpm` on serial port `port` by
// keying type `keyingType` (2 the port's DTR line, 3 the parallel port at
// &H378); the other messages empty but F9's (the window's Test), `f9`; no
// word space.
inline QByteArray cwFile(
    const QByteArray& f1, int port, int wpm, int keyingType, const QByteArray& f9 = "VVV DE ")
{
    QByteArray f = "\"" + f1 + "\"\r\n";
    for (int k = 2; k <= 8; ++k)
        f += "\"\"\r\n";
    f += "\"" + f9 + "\"\r\n\"" + QByteArray::number(port) + "\"\r\n\"" + QByteArray::number(wpm)
        + "\"\r\n\"\"\r\n\"\"\r\n\"0\"\r\n";
    f += QByteArray::number(keyingType) + "\r\n\"&H378\"\r\n1\r\n\"0\"\r\n";
    return f;
}

// The line-recording shim's record, read as the keying suites read it.
using testing::RecordedChange;
using testing::recordedChanges;

// A rectangle as "x,y WxH", for a failure's message.
inline QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Waits until `done` holds, for at most `timeoutMs`. Qt's events run in
// between: a QProcess learns that its child ended only from them, so a
// process that ends while a wait looks at it is seen ended at once.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(25);
    }
    return true;
}

// Both output channels of `p` into the file `path`, in the order they were
// written: through one open file, so that neither overwrites the other.
inline void outputTo(QProcess& p, const QString& path)
{
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardOutputFile(path);
}

// A connection to display `n`'s socket in the abstract name space, where X
// clients on Linux look first, before any X handshake; -1 when nothing
// listens there.
inline int displaySocket(int n)
{
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    sockaddr_un a {};
    a.sun_family = AF_UNIX;
    const QByteArray name = "/tmp/.X11-unix/X" + QByteArray::number(n);
    std::memcpy(a.sun_path + 1, name.constData(), size_t(name.size()));
    if (::connect(s, reinterpret_cast<const sockaddr*>(&a),
            socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size()))
        != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// The display numbers the harness gives its servers, far above those of
// desktops and of servers that pick their own number from 0 up.
constexpr int kFirstDisplay = 400;
constexpr int kDisplayNumbers = 2000;

// A display number held for one server of the harness, from before the
// server starts until after it has ended. An X server that ends removes its
// socket file by name: a second server that took the same number meanwhile
// would lose its socket. The hold is a lock (flock) on a file of the
// number's, which the system lets go when the holder ends, however it ends.
class DisplayNumber {
public:
    DisplayNumber() = default;
    DisplayNumber(const DisplayNumber&) = delete;
    DisplayNumber& operator=(const DisplayNumber&) = delete;
    ~DisplayNumber() { release(); }

    // Takes a free number: none another holder holds, and none an X server
    // (ours or anyone's, running or left behind) shows signs of using.
    // False when all are taken.
    bool take()
    {
        release();
        // The lowest free number: the lock files stay as few as the servers
        // that ever ran at once.
        for (int n = kFirstDisplay; n < kFirstDisplay + kDisplayNumbers; ++n) {
            if (inUse(n))
                continue;
            const QByteArray lock = QStringLiteral("/tmp/.quenda-x%1.lock").arg(n).toLatin1();
            const int fd = ::open(lock.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0)
                continue;
            // Checked again once held: a server may have come between.
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || inUse(n)) {
                ::close(fd);
                continue;
            }
            fd_ = fd;
            number_ = n;
            return true;
        }
        return false;
    }
    void release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        number_ = -1;
    }
    int number() const { return number_; }

    // Whether display `n` has an X server's lock file, socket file or
    // socket in the abstract name space (where Linux X clients look first).
    static bool inUse(int n)
    {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))
            || QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return true;
        const int s = displaySocket(n);
        if (s >= 0)
            ::close(s);
        return s >= 0;
    }

private:
    int fd_ = -1;
    int number_ = -1;
};

// The last lines of the text file `path`, for a failure's message.
inline QString lastLines(const QString& path, int count = 30)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(no output)");
    QStringList lines = QString::fromLocal8Bit(f.readAll()).trimmed().split('\n');
    if (lines.size() > count)
        lines = lines.mid(lines.size() - count);
    const QString text = lines.join('\n');
    return text.isEmpty() ? QStringLiteral("(no output)") : text;
}

// Lets `p`'s child end with the test: a test that crashes or that ctest
// stops at its time limit leaves no server or window manager behind to load
// the machine and hold display numbers.
inline void endWithTheTest(QProcess& p)
{
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// A round trip with the window manager: a question it answers only once it
// has dealt with every event the server gave it before (it takes them in
// order), so that whatever it was going to do to a window is done by then.
// The question is the frame a window of ours would get
// (_NET_REQUEST_FRAME_EXTENTS), asked for a window that is never shown.
class ManagerRoundTrip {
public:
    explicit ManagerRoundTrip(const QString& display)
        : d_(display)
    {
        if (!d_)
            return;
        extents_ = XInternAtom(d_.get(), "_NET_FRAME_EXTENTS", False);
        request_ = XInternAtom(d_.get(), "_NET_REQUEST_FRAME_EXTENTS", False);
        asker_ = XCreateSimpleWindow(d_.get(), d_.root(), 0, 0, 10, 10, 0, 0, 0);
        if (!d_.sync())
            asker_ = None;
    }

    // Empty once the manager has answered, else why it has not.
    QString run()
    {
        if (asker_ == None)
            return QStringLiteral("no window to ask the window manager with: ") + d_.failure();
        XDeleteProperty(d_.get(), asker_, extents_);
        if (!ask())
            return QStringLiteral("the question to the window manager was not sent: ") + d_.failure();
        // A manager still starting up drops the question unanswered (seen
        // with openbox, from the moment it names itself on the root window
        // until it deals with events): it is asked again now and then. An
        // answer to any of the questions comes after the events before the
        // first.
        constexpr int kAskAgainMs = 500;
        QElapsedTimer sinceAsked;
        sinceAsked.start();
        const bool answered = waitUntil(
            [this, &sinceAsked] {
                Atom type = None;
                int format = 0;
                unsigned long items = 0, left = 0;
                unsigned char* data = nullptr;
                XGetWindowProperty(d_.get(), asker_, extents_, 0, 4, False, XA_CARDINAL, &type, &format,
                    &items, &left, &data);
                if (data)
                    XFree(data);
                if (d_.sync() && items == 4)
                    return true;
                if (sinceAsked.elapsed() > kAskAgainMs) {
                    (void)ask();
                    sinceAsked.restart();
                }
                return false;
            },
            kWindowWaitMs);
        return answered ? QString()
                        : QStringLiteral("the window manager answered no question for %1 ms (%2)")
                              .arg(kWindowWaitMs)
                              .arg(d_.failure());
    }

private:
    bool ask()
    {
        XEvent e {};
        e.xclient.type = ClientMessage;
        e.xclient.window = asker_;
        e.xclient.message_type = request_;
        e.xclient.format = 32;
        XSendEvent(d_.get(), d_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        return d_.sync();
    }

    XDisplay d_;
    Atom extents_ = None;
    Atom request_ = None;
    Window asker_ = None;
};

// The two ways operators run the program, as a test's rows: on a bare X
// server, where nobody hands the keyboard on, and under openbox.
inline void addWindowManagerRows()
{
    QTest::addColumn<bool>("windowManager");
    QTest::newRow("no window manager") << false;
    QTest::newRow("under openbox") << true;
}

// An X server of its own, on a display number no other run of the harness
// holds while it lives, so that several test runs never meet. The server's
// and the window manager's output go to files of their own, told with a
// failure.
class XServer {
public:
    XServer()
    {
        if (own_.isValid()) {
            serverLog_ = own_.filePath(QStringLiteral("xvfb.log"));
            windowManagerLog_ = own_.filePath(QStringLiteral("openbox.log"));
        }
        endWithTheTest(server_);
        endWithTheTest(windowManager_);
    }
    ~XServer() { stop(); }

    // A server that did not come up (a display number a server outside the
    // harness took in the meantime, a start too slow on a busy machine) is
    // stopped and started again.
    bool start()
    {
        for (int attempt = 0; attempt < kServerAttempts; ++attempt) {
            if (startOnce()) {
                serverUp_ = true;
                return true;
            }
            qWarning("Xvfb attempt %d failed: %s", attempt + 1, qPrintable(failure_));
            stop();
        }
        return false;
    }

    // ":N" while the server runs; empty before it has started.
    QString display() const { return display_; }
    QString failure() const { return failure_; }
    // The server's process, while it runs.
    qint64 serverProcessId() const { return server_.processId(); }

    // The screen's size, set before start(); 1024x768 unless set.
    void setScreenSize(const QSize& pixels) { screenSize_ = pixels; }

    // start() and startWindowManager() together; a manager that never takes
    // its screen is tried again on a new server.
    bool startWithWindowManager()
    {
        for (int attempt = 0; attempt < kServerAttempts; ++attempt) {
            if (start() && startWindowManager())
                return true;
            qWarning("openbox attempt %d failed: %s", attempt + 1, qPrintable(failure_));
            stop();
        }
        return false;
    }

    // A window manager on the server (Debian's openbox), as on an operator's
    // desktop: it frames every window with a title bar and borders. Returns
    // once it manages the screen and deals with events; false when it never
    // does, or as soon as it (or the server) has ended.
    bool startWindowManager()
    {
        if (!own_.isValid() || display_.isEmpty()) {
            failure_ = QStringLiteral("openbox: no server to manage");
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        // Its configuration and log stay in a folder of the test's.
        env.insert(QStringLiteral("HOME"), own_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), own_.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), own_.filePath(QStringLiteral(".cache")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), own_.filePath(QStringLiteral(".local")));
        windowManager_.setProcessEnvironment(env);
        outputTo(windowManager_, windowManagerLog_);
        // No session manager to look for: it would only slow the start.
        windowManager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!windowManager_.waitForStarted(kStartWaitMs)) {
            failure_ = QStringLiteral("openbox not started: ") + windowManager_.errorString();
            return false;
        }
        // A window manager names itself on the root window once it has
        // taken the screen. What the last look found is told on failure.
        QString lastLook = QStringLiteral("never looked");
        // A manager whose server ends loses its connection and ends too.
        const auto ended = [this] { return windowManager_.state() == QProcess::NotRunning; };
        const bool managing = waitUntil(
            [this, &lastLook, &ended] {
                if (ended())
                    return true;
                XDisplay d(display_);
                lastLook = d ? QStringLiteral("no _NET_SUPPORTING_WM_CHECK on the root window")
                             : QStringLiteral("the server took no client");
                if (!d)
                    return false;
                Atom type = None;
                int format = 0;
                unsigned long items = 0, left = 0;
                unsigned char* data = nullptr;
                const int got = XGetWindowProperty(d.get(), d.root(),
                    XInternAtom(d.get(), "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False, AnyPropertyType,
                    &type, &format, &items, &left, &data);
                if (data)
                    XFree(data);
                if (!d.sync())
                    lastLook = d.failure();
                return got == Success && items == 1;
            },
            kServerWaitMs);
        if (!managing || ended()) {
            failure_ = (windowManager_.state() == QProcess::NotRunning
                               ? QStringLiteral("openbox ended with code %1 on %2")
                                     .arg(windowManager_.exitCode())
                                     .arg(display_)
                               : QStringLiteral("openbox never managed %1 (%2)").arg(display_, lastLook))
                + QStringLiteral("; the server %1; openbox's output:\n%2\nthe server's output:\n%3")
                      .arg(server_.state() == QProcess::NotRunning ? QStringLiteral("ended")
                                                                   : QStringLiteral("runs"),
                          lastLines(windowManagerLog_), lastLines(serverLog_));
            return false;
        }
        // Having taken the screen, it starts up before it deals with any
        // event: a window mapped meanwhile may never be managed (seen: "Trying
        // to manage unmapped window. Aborting that." for a window mapped as
        // it set its own windows up, which then never got the keyboard). It
        // answers a question only once it deals with events.
        if (const QString unanswered = ManagerRoundTrip(display_).run(); !unanswered.isEmpty()) {
            failure_ = QStringLiteral("openbox on %1 never got to its events: %2; openbox's output:\n%3")
                           .arg(display_, unanswered, lastLines(windowManagerLog_));
            return false;
        }
        managerUp_ = true;
        return true;
    }

private:
    // Ends the window manager and the server, then gives the display number
    // back. What either said is told when it had ended by itself.
    void stop()
    {
        if (managerUp_ && windowManager_.state() == QProcess::NotRunning)
            qWarning("openbox had ended on %s with code %d: %s", qPrintable(display_),
                windowManager_.exitCode(), qPrintable(lastLines(windowManagerLog_)));
        if (serverUp_ && server_.state() == QProcess::NotRunning)
            qWarning("Xvfb had ended on %s with code %d: %s", qPrintable(display_), server_.exitCode(),
                qPrintable(lastLines(serverLog_)));
        serverUp_ = managerUp_ = false;
        end(windowManager_);
        end(server_);
        // A server that could not be made to end keeps its number.
        if (server_.state() == QProcess::NotRunning)
            number_.release();
        display_.clear();
    }

    static void end(QProcess& p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(kServerWaitMs))
            p.kill();
        p.waitForFinished(kServerWaitMs);
    }

    bool startOnce()
    {
        if (!own_.isValid()) {
            failure_ = QStringLiteral("no temporary folder for the server's files");
            return false;
        }
        if (server_.state() != QProcess::NotRunning) {
            failure_ = QStringLiteral("the server before would not end");
            return false;
        }
        if (!number_.take()) {
            failure_ = QStringLiteral("no display number free from :%1 to :%2")
                           .arg(kFirstDisplay)
                           .arg(kFirstDisplay + kDisplayNumbers - 1);
            return false;
        }
        const QString display = QStringLiteral(":%1").arg(number_.number());
        server_.setProgram(QStringLiteral("Xvfb"));
        // The server writes its number to standard output once it takes
        // clients.
        server_.setArguments({display, QStringLiteral("-displayfd"), QStringLiteral("1"),
            QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("%1x%2x24").arg(screenSize_.width()).arg(screenSize_.height()),
            QStringLiteral("-nolisten"), QStringLiteral("tcp"),
            // A server resets when its last client leaves and drops every
            // client still in its handshake: the next client (the program,
            // the window manager) would find the display shut in its face
            // whenever the one before it was leaving on a busy machine.
            QStringLiteral("-noreset"),
            // No key repeats: a key the operator's tool holds down a moment
            // longer on a busy machine must not come twice. (The core
            // protocol's "-r" leaves the keyboard extension's repeat on.)
            QStringLiteral("-ardelay"), QStringLiteral("60000")});
        server_.setProcessChannelMode(QProcess::SeparateChannels);
        server_.setStandardErrorFile(serverLog_);
        server_.start();
        if (!server_.waitForStarted(kStartWaitMs)) {
            failure_ = QStringLiteral("not started: ") + server_.errorString();
            return false;
        }
        if (!waitUntil([this] { return server_.canReadLine() || server_.state() == QProcess::NotRunning; },
                kServerWaitMs)
            || !server_.canReadLine()) {
            failure_
                = (server_.state() == QProcess::NotRunning
                          ? QStringLiteral("ended with code %1 on %2").arg(server_.exitCode()).arg(display)
                          : QStringLiteral("named no display"))
                + QStringLiteral("; its output:\n") + lastLines(serverLog_);
            return false;
        }
        const QByteArray named = server_.readLine().trimmed();
        if (QStringLiteral(":") + QString::fromLatin1(named) != display) {
            failure_ = QStringLiteral("asked for %1, named \"%2\"").arg(display, QString::fromLatin1(named));
            return false;
        }
        display_ = display;
        // The server names its display before it takes every client: the
        // program must not be the first to find out.
        if (!waitUntil(
                [this] {
                    if (server_.state() == QProcess::NotRunning)
                        return true;
                    return bool(XDisplay(display_));
                },
                kServerWaitMs)
            || server_.state() == QProcess::NotRunning) {
            failure_
                = QStringLiteral("%1 took no client; its output:\n%2").arg(display_, lastLines(serverLog_));
            return false;
        }
        return true;
    }

    QProcess server_;
    QProcess windowManager_;
    DisplayNumber number_;
    // The window manager's home and both programs' output.
    QTemporaryDir own_;
    QString serverLog_;
    QString windowManagerLog_;
    QSize screenSize_ {1024, 768};
    QString display_;
    QString failure_;
    // Both came up: an end from then on is told when the server stops.
    bool serverUp_ = false;
    bool managerUp_ = false;
};

// What a test program needs before its first run: Xvfb and xdotool, the
// program, and an X server of its own started. Empty when all is there,
// else what is missing.
inline QString prepareRuns(XServer& x, const QString& program)
{
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is missing: run tools/install-deps").arg(QLatin1String(tool));
    }
    if (!QFileInfo(program).isExecutable())
        return program + QStringLiteral(" is no program");
    if (!x.start())
        return QStringLiteral("Xvfb did not start: ") + x.failure();
    return {};
}

// The operator's hands: xdotool on the test's display.
class Operator {
public:
    explicit Operator(QString display)
        : display_(std::move(display))
    {
    }

    bool run(const QStringList& args, QString* output = nullptr) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        if (!p.waitForFinished(kToolWaitMs) || p.exitStatus() != QProcess::NormalExit)
            return false;
        if (output)
            *output = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        return p.exitCode() == 0;
    }

    // The id of the visible window whose title matches `title`; empty when
    // there is none.
    QString findWindow(const QString& title) const
    {
        QString out;
        if (!run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title},
                &out))
            return {};
        return out.section('\n', 0, 0);
    }

    // The place and size of `window` on the screen; empty when it cannot be
    // read.
    QRect windowGeometry(const QString& window) const
    {
        QString out;
        if (!run({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, &out))
            return {};
        QRect r;
        for (const QString& line : out.split('\n')) {
            const QString value = line.section('=', 1);
            if (line.startsWith(QStringLiteral("X=")))
                r.moveLeft(value.toInt());
            else if (line.startsWith(QStringLiteral("Y=")))
                r.moveTop(value.toInt());
            else if (line.startsWith(QStringLiteral("WIDTH=")))
                r.setWidth(value.toInt());
            else if (line.startsWith(QStringLiteral("HEIGHT=")))
                r.setHeight(value.toInt());
        }
        return r;
    }

    // There is no window manager to give a window the keyboard when the
    // dialog over it closes: the operator's click on it does.
    bool focus(const QString& window) const
    {
        return run({QStringLiteral("windowfocus"), window}) && waitForKeyboard(window);
    }

    // `window` has the keyboard, or takes it within the focus wait.
    bool waitForKeyboard(const QString& window) const
    {
        return waitUntil(
            [&] {
                QString focused;
                return run({QStringLiteral("getwindowfocus")}, &focused) && focused == window;
            },
            kFocusWaitMs);
    }

    // A click of mouse button `button` (1 left, 3 right) at `at`, in pixels
    // from the top left of `window`'s own area.
    bool click(const QString& window, const QPoint& at, int button = 1) const
    {
        return run({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
            QString::number(at.y()), QStringLiteral("click"), QString::number(button)});
    }

    bool type(const QString& text) const
    {
        return run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), text});
    }

    // Key names as xdotool knows them: "Return", "alt+z", "super+k".
    bool keys(const QStringList& names) const
    {
        return run(
            QStringList {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("15")} + names);
    }

    // What came of a request to a window: a window that went away before
    // the server had the request is an answer of its own.
    enum class Asked { Sent, WindowGone, Failed };

    // The close request a window manager sends when the operator clicks the
    // window's close box. `failure`, when given, tells why it failed.
    Asked askToClose(const QString& window, QString* failure = nullptr) const
    {
        XDisplay d(display_);
        if (d) {
            XEvent e {};
            e.xclient.type = ClientMessage;
            e.xclient.window = Window(window.toULong());
            e.xclient.message_type = XInternAtom(d.get(), "WM_PROTOCOLS", False);
            e.xclient.format = 32;
            e.xclient.data.l[0] = long(XInternAtom(d.get(), "WM_DELETE_WINDOW", False));
            e.xclient.data.l[1] = CurrentTime;
            XSendEvent(d.get(), e.xclient.window, False, NoEventMask, &e);
        }
        if (d.sync())
            return Asked::Sent;
        if (d.error() == BadWindow)
            return Asked::WindowGone;
        if (failure)
            *failure = d.failure();
        return Asked::Failed;
    }

    // Whether `window` is on the screen, no longer on it (hidden, or gone
    // altogether), or could not be looked at.
    enum class Shown { Yes, No, Unknown };
    Shown isShown(const QString& window) const
    {
        XDisplay d(display_);
        XWindowAttributes a {};
        const Status got = d ? XGetWindowAttributes(d.get(), Window(window.toULong()), &a) : 0;
        if (d.sync() && got)
            return a.map_state == IsViewable ? Shown::Yes : Shown::No;
        return d.error() == BadWindow ? Shown::No : Shown::Unknown;
    }

    // What the main window's message line shows, read from the screen: its
    // background (teal while normal, red on a duplicate) and whether any
    // text stands on it. The line is the one place of the window painted in
    // either colour.
    struct MessageLine {
        bool found = false;
        bool red = false;
        bool text = false;
        // Why the screen could not be read, when it could not.
        QString unread;
        // The line as painted, pixel by pixel: two readings of one text
        // are the same, of two texts differ.
        QByteArray pixels;
        QString describe() const
        {
            if (!unread.isEmpty())
                return QStringLiteral("the screen was not read: ") + unread;
            if (!found)
                return QStringLiteral("no message line on the screen");
            return QStringLiteral("%1 line %2")
                .arg(red ? QStringLiteral("red") : QStringLiteral("teal"),
                    text ? QStringLiteral("with text") : QStringLiteral("blank"));
        }
    };
    // With `normalOnly`, the line is looked for in its normal colour alone:
    // the red text of the section grid must not be taken for a part of it.
    MessageLine messageLine(bool normalOnly = false) const
    {
        MessageLine line;
        XDisplay d(display_);
        XWindowAttributes a {};
        XImage* image = d && XGetWindowAttributes(d.get(), d.root(), &a)
            ? XGetImage(d.get(), d.root(), 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap)
            : nullptr;
        if (!d.sync() || !image)
            line.unread = d.failure();
        if (image) {
            constexpr unsigned long kTeal = 0x00C0C0, kRed = 0xFF0000;
            int left = a.width, top = a.height, right = -1, bottom = -1;
            for (int y = 0; y < a.height; ++y) {
                for (int x = 0; x < a.width; ++x) {
                    const unsigned long p = XGetPixel(image, x, y) & 0xFFFFFF;
                    if (p != kTeal && (p != kRed || normalOnly))
                        continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            if (right >= 0) {
                line.found = true;
                const unsigned long background = XGetPixel(image, left, top) & 0xFFFFFF;
                line.red = background == kRed;
                int other = 0;
                for (int y = top; y <= bottom; ++y) {
                    for (int x = left; x <= right; ++x) {
                        const unsigned long p = XGetPixel(image, x, y) & 0xFFFFFF;
                        other += p != background;
                        line.pixels.append(reinterpret_cast<const char*>(&p), sizeof p);
                    }
                }
                // A few letters make hundreds of pixels; a stray edge does not.
                line.text = other > 50;
            }
            XDestroyImage(image);
        }
        return line;
    }

private:
    QString display_;
};

// How long a program is given to answer a close request, by ending or by
// taking its window off the screen, before it counts as refusing and is
// asked again. Asking a window that is still on the screen once more does
// no harm: a program that is slow to answer takes the second request as it
// took the first.
constexpr int kCloseAnswerMs = 1000;

// Asks `window` of `program` to close as the close box does, again while
// the program refuses (it keeps the window on the screen), and waits for
// its end once it has taken a request. A window that goes away between two
// looks has had its request taken. False, with the reason told, when the
// program refused for the whole end limit, did not end within it after it
// took a request, or crashed.
inline bool closeOnceTaken(const Operator& op, const QString& window, QProcess& program)
{
    const auto ended = [&program] { return program.state() == QProcess::NotRunning; };
    QElapsedTimer asking;
    asking.start();
    bool taken = false;
    while (!taken && !ended()) {
        if (asking.elapsed() > kEndWaitMs) {
            qWarning("the program refused every close request for %d ms", kEndWaitMs);
            return false;
        }
        QString failure;
        switch (op.askToClose(window, &failure)) {
        case Operator::Asked::WindowGone:
            taken = true;
            break;
        case Operator::Asked::Failed:
            qWarning("the close request was not sent: %s", qPrintable(failure));
            return false;
        case Operator::Asked::Sent:
            taken = waitUntil(
                [&] { return ended() || op.isShown(window) == Operator::Shown::No; }, kCloseAnswerMs);
            break;
        }
    }
    if (!ended() && !program.waitForFinished(kEndWaitMs)) {
        qWarning("the program took the close request and had not ended %d ms later", kEndWaitMs);
        return false;
    }
    if (program.exitStatus() != QProcess::NormalExit) {
        qWarning("the program crashed as it closed");
        return false;
    }
    return true;
}

// One run of the program in a working folder and HOME of its own, started
// with `tabOrder` saved in "nspref.txt" beside an own call, and taken through
// the station dialog and the log question to the main window.
class ProgramRun {
public:
    ProgramRun(const XServer& x)
        : x_(x)
        , op_(x.display())
    {
    }

    ~ProgramRun()
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(kEndWaitMs);
        }
    }

    const Operator& op() const { return op_; }
    // A variable for the program's environment, set before start().
    void setEnvironment(const QString& name, const QString& value) { extraEnvironment_.insert(name, value); }
    // The line-recording shim loaded into the program writes every change
    // of its keying lines, on whichever ports, to `record` (lines.txt of the
    // working folder when empty); the record's path.
    QString recordKeyingLines(QString record = {})
    {
        if (record.isEmpty())
            record = file(QStringLiteral("lines.txt"));
        setEnvironment(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUENDA_LINE_SHIM));
        setEnvironment(QStringLiteral("QUENDA_LINE_RECORD"), record);
        return record;
    }
    // The same, with the program's serial port 3 the device `com3`.
    QString recordLines(const QString& com3, QString record = {})
    {
        setEnvironment(QStringLiteral("QUENDA_COM3"), com3);
        return recordKeyingLines(std::move(record));
    }

    // A window of the program, unless the program ended first.
    QString waitForWindow(const QString& title) const
    {
        QString id;
        waitUntil(
            [&] {
                id = op_.findWindow(title);
                return !id.isEmpty() || program_.state() == QProcess::NotRunning;
            },
            kWindowWaitMs);
        return id;
    }
    QString ended() const
    {
        return program_.state() == QProcess::NotRunning
            ? QStringLiteral(": the program ended with code %1").arg(program_.exitCode())
            : QString();
    }
    QString mainWindow() const { return mainWindow_; }
    // The main window's title as X has it (lost links mark its start).
    QString mainWindowTitle() const
    {
        QString name;
        op_.run({QStringLiteral("getwindowname"), mainWindow_}, &name);
        return name;
    }
    qint64 processId() const { return program_.processId(); }
    QString file(const QString& name) const { return work_.filePath(name); }
    QString dataFolder() const
    {
        return home_.filePath(QStringLiteral("My Documents/Tesmar Software/Deruvivu Vuvirizuziv"));
    }

    // Starts the program and brings it up to its main window. `inStation`
    // runs while the station dialog has the keyboard, before its Enter.
    // Empty when all went well, else the step that failed.
    QString start(int tabOrder, const std::function<bool()>& inStation = {})
    {
        if (!work_.isValid() || !home_.isValid())
            return QStringLiteral("no temporary folders");
        // Without the test's display the program would open the one of the
        // environment, someone else's screen.
        if (x_.display().isEmpty())
            return QStringLiteral("no X server to start on");
        // Own call, its precedence, check and section, the program's slot 2,
        // a UTC offset of 0 (the clock runs in UTC here) and CW, then the
        // begin-field option; the rest keeps its defaults.
        QFile prefs(file(QStringLiteral("nspref.txt")));
        if (!prefs.open(QIODevice::WriteOnly))
            return QStringLiteral("nspref.txt not written");
        prefs.write((preferences_.isNull()
                            ? QStringLiteral("\"W1AW\"\r\n0\r\n\"A\"\r\n\"85\"\r\n\"CT\"\r\n0\r\n0\r\n%1\r\n")
                                  .arg(tabOrder)
                                  .toLatin1()
                            : preferences_)
            + prefsTail);
        prefs.close();
        for (auto f = files.cbegin(); f != files.cend(); ++f) {
            QFile extra(file(f.key()));
            if (!extra.open(QIODevice::WriteOnly) || extra.write(f.value()) != f.value().size())
                return f.key() + QStringLiteral(" not written");
        }

        const QString runtime = home_.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"USERPROFILE", "APPDATA", "XDG_DATA_HOME", "QT_QPA_PLATFORM",
                 "QT_LOGGING_RULES", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), x_.display());
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        for (auto v = environment.cbegin(); v != environment.cend(); ++v)
            env.insert(v.key(), v.value());
        env.insert(extraEnvironment_);
        program_.setProcessEnvironment(env);
        program_.setWorkingDirectory(work_.path());
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(programPath(), {});
        if (!program_.waitForStarted(kStartWaitMs))
            return QStringLiteral("the program did not start: ") + program_.errorString();

        const QString station = waitForWindow(kStationDialog);
        if (station.isEmpty())
            return QStringLiteral("no station dialog") + ended();
        if (!op_.focus(station) || (inStation && !inStation()) || !op_.keys({QStringLiteral("Return")}))
            return QStringLiteral("the station dialog took no keys");
        const QString question = waitForWindow(kLogQuestion);
        if (question.isEmpty())
            return QStringLiteral("no log question") + ended();
        // Yes: continue the log (there is none yet, so it starts empty).
        if (!op_.focus(question) || !op_.keys({QStringLiteral("y")}))
            return QStringLiteral("the log question took no keys");
        mainWindow_ = waitForWindow(kMainWindow);
        if (mainWindow_.isEmpty())
            return QStringLiteral("no main window") + ended();
        return op_.focus(mainWindow_) ? QString() : QStringLiteral("the main window never got the keyboard");
    }

    // "nspref.txt" as the next start finds it, in place of the own call and
    // the begin-field option.
    void setPreferencesFile(const QByteArray& bytes) { preferences_ = bytes; }

    // File > New, answered with `answer` in the box that asks for YES.
    bool newLog(const QString& answer) const
    {
        const int closed = visibleWindows();
        if (!op_.keys({QStringLiteral("alt+f")})
            || !waitUntil([&] { return visibleWindows() > closed; }, kWindowWaitMs)
            || !op_.keys({QStringLiteral("n")}))
            return false;
        const QString box
            = waitForWindow(QStringLiteral("^WARNING - Your existing log file will be ERASED!$"));
        return !box.isEmpty() && op_.focus(box) && op_.type(answer) && op_.keys({QStringLiteral("Return")})
            && waitUntil([&] { return visibleWindows() <= closed; }, kWindowWaitMs) && op_.focus(mainWindow_);
    }

    // Begin-field option 1, 2 or 3 from the TabOrder menu, by keyboard.
    // The keys meant for the menu wait until it is open, and the next typing
    // until it has closed: on a busy machine keys sent at once reach the
    // window under the menu before the menu takes the keyboard.
    bool choose(int tabOrder) const
    {
        const int closed = visibleWindows();
        if (!op_.keys({QStringLiteral("alt+t")})
            || !waitUntil([&] { return visibleWindows() > closed; }, kWindowWaitMs))
            return false;
        QStringList k;
        for (int i = 1; i < tabOrder; ++i)
            k << QStringLiteral("Down");
        k << QStringLiteral("Return");
        return op_.keys(k) && waitUntil([&] { return visibleWindows() <= closed; }, kWindowWaitMs);
    }

    // The program's windows on the screen, its open menu among them.
    int visibleWindows() const { return int(shownWindows().size()); }
    QStringList shownWindows() const
    {
        QString out;
        if (!op_.run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                         QStringLiteral("quenda")},
                &out))
            return {};
        return out.split('\n', Qt::SkipEmptyParts);
    }

    // The contacts in "log.txt", each as its first six fields. A record the
    // program is still writing (no line end yet) is not one yet.
    QStringList contacts() const
    {
        QFile f(file(QStringLiteral("log.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QByteArray text = f.readAll();
        text.truncate(text.lastIndexOf('\n') + 1);
        QStringList out;
        for (const QByteArray& line : text.split('\n')) {
            const QString l = QString::fromLatin1(line).trimmed();
            if (l.isEmpty())
                continue;
            const QStringList fields = l.mid(1, l.size() - 2).split(QStringLiteral("\",\""));
            out << fields.mid(0, 6).join(',');
        }
        return out;
    }

    // Every field of each contact in "log.txt".
    QList<QStringList> records() const
    {
        QFile f(file(QStringLiteral("log.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QByteArray text = f.readAll();
        text.truncate(text.lastIndexOf('\n') + 1);
        QList<QStringList> out;
        for (const QByteArray& line : text.split('\n')) {
            const QString l = QString::fromLatin1(line).trimmed();
            if (!l.isEmpty())
                out << l.mid(1, l.size() - 2).split(QStringLiteral("\",\""));
        }
        return out;
    }

    // Waits until the log holds `count` contacts (or more).
    QStringList waitForContacts(int count) const
    {
        waitUntil([&] { return contacts().size() >= count; }, kLogWaitMs);
        return contacts();
    }

    // Sends the window manager's close request and waits for the program to end.
    bool closeByWindowManager()
    {
        QString failure;
        const Operator::Asked asked = op_.askToClose(mainWindow_, &failure);
        if (asked != Operator::Asked::Sent) {
            qWarning("the close request did not reach the main window: %s",
                asked == Operator::Asked::WindowGone ? "it had gone" : qPrintable(failure));
            return false;
        }
        return program_.waitForFinished(kEndWaitMs) && program_.exitStatus() == QProcess::NormalExit;
    }
    int exitCode() const { return program_.exitCode(); }
    // File > Exit, by keyboard, and the program's end.
    bool exitByMenu()
    {
        const int closed = visibleWindows();
        return op_.keys({QStringLiteral("alt+f")})
            && waitUntil([&] { return visibleWindows() > closed; }, kWindowWaitMs)
            && op_.keys({QStringLiteral("x")}) && waitForEnd();
    }
    // Waits for the program to end by itself (or by a signal it was sent).
    bool waitForEnd()
    {
        return program_.state() == QProcess::NotRunning || program_.waitForFinished(kEndWaitMs);
    }
    QProcess::ExitStatus exitStatus() const { return program_.exitStatus(); }
    // The close request, asked again while the program refuses it (it does
    // while CW is being keyed). Once the program has taken it (its main
    // window has left the screen, or the program has ended) the program is
    // given the end limit to end, and its window, hidden or gone, is never
    // asked again.
    bool closeOnceIdle() { return closeOnceTaken(op_, mainWindow_, program_); }

    static QString programPath()
    {
        const QString p = qEnvironmentVariable("QUENDA_PROGRAM");
        return p.isEmpty() ? QStringLiteral("quenda") : p;
    }

    // Set before start(): preference items after the begin-field option,
    // files for the working folder, variables for the program's
    // environment.
    QByteArray prefsTail;
    QMap<QString, QByteArray> files;
    QMap<QString, QString> environment;

private:
    const XServer& x_;
    Operator op_;
    QTemporaryDir work_;
    QTemporaryDir home_;
    QProcess program_;
    QString mainWindow_;
    QProcessEnvironment extraEnvironment_;
    QByteArray preferences_;
};

// The program stopped while this lives, as a busy machine can hold it for a
// while: what the operator does meanwhile (a click, keys) waits for it in the
// X server, and reaches it in one stream when it goes on. Each call of
// xdotool has ended once the server took what it did.
class HeldProgram {
public:
    explicit HeldProgram(const ProgramRun& run)
        : pid_(pid_t(run.processId()))
    {
        held_ = pid_ > 0 && ::kill(pid_, SIGSTOP) == 0;
        // Stopped once the system says so: a program still running on
        // another processor could take the first of the operator's doings
        // on its own.
        held_ = held_ && waitUntil([this] { return state() == 'T'; }, kFocusWaitMs);
    }
    ~HeldProgram() { goOn(); }
    HeldProgram(const HeldProgram&) = delete;
    HeldProgram& operator=(const HeldProgram&) = delete;

    explicit operator bool() const { return held_; }
    void goOn()
    {
        if (pid_ > 0)
            ::kill(pid_, SIGCONT);
        pid_ = 0;
        held_ = false;
    }

private:
    // The process's state letter ('T' stopped); 0 when it cannot be read.
    char state() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid_));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        // The name, in parentheses, may hold blanks: the state follows its
        // closing one.
        const QByteArray line = stat.readAll();
        const qsizetype at = line.lastIndexOf(") ");
        return at < 0 || at + 2 >= line.size() ? 0 : line.at(at + 2);
    }

    pid_t pid_ = 0;
    bool held_ = false;
};

// The CW settings window (Options > Transmit > CW).
const QString kCWSettings = QStringLiteral("^CW String Selections$");

// A point of a settings window given in its design's twips: the window lays
// out its design of `design` twips over whatever size it is given.
inline QPoint designPoint(const Operator& op, const QString& window, QSizeF design, double x, double y)
{
    const QSize size = op.windowGeometry(window).size();
    return QPoint(int(size.width() * x / design.width()), int(size.height() * y / design.height()));
}

// A point of the CW settings window, whose design is 9480 x 7080 twips.
inline QPoint cwSettingsPoint(const Operator& op, const QString& window, double x, double y)
{
    return designPoint(op, window, QSizeF(9480, 7080), x, y);
}

// The middle of the CW settings window's Done button.
inline QPoint cwSettingsDone(const Operator& op, const QString& window)
{
    return cwSettingsPoint(op, window, 7920 + 600, 6240 + 187);
}

// The same for the program under test.
inline QString prepare(XServer& x)
{
    return prepareRuns(x, ProgramRun::programPath());
}

// The rig's cable: the program's serial port 5 is a link in a folder of the
// test's, pointing at the device of the fake rig of the moment, so that a
// rig can be unplugged and another one plugged in under the same port.
class RigCable {
public:
    RigCable()
        : path_(dir_.filePath(QStringLiteral("rig-") + QFileInfo(dir_.path()).fileName()))
    {
    }
    QString path() const { return path_; }
    // Points the port at `rig`'s device in one step.
    bool plugIn(const testing::FakeRig& rig) const
    {
        const QString next = path_ + QStringLiteral(".new");
        QFile::remove(next);
        return QFile::link(rig.devicePath(), next)
            && std::rename(next.toLocal8Bit().constData(), path_.toLocal8Bit().constData()) == 0;
    }
    // Plugs `rig` in, answering each poll as it comes, and starts `run`
    // polling it (begin-field option 1). Empty when all went well, else the
    // step that failed.
    QString startPolling(ProgramRun& run, testing::FakeRig& rig) const
    {
        if (!plugIn(rig))
            return QStringLiteral("the rig could not be plugged in");
        rig.answerInBackground();
        installIn(run);
        return run.start(1);
    }
    // The poll rate option's letter: "M" is "500 ms", "R" the slowest.
    QByteArray pollRate = "M";
    // A type that speaks as a Kenwood does: "Kenwood" or "Elecraft".
    QByteArray rigType = "Kenwood";
    // The program polls `rigType` on this port at `pollRate` from its start.
    void installIn(ProgramRun& run) const
    {
        // Items 9 to 16 of the preferences, the rig type last.
        run.prefsTail = "0\r\n\"40\"\r\n0\r\n65280\r\n255\r\n100\r\n0\r\n\"" + rigType + "\"\r\n";
        run.files[QStringLiteral("RigCntrl.txt")]
            = "\"9600 \"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n\"MD;\"\r\n\"FA;\"\r\n\"9600,N,8,1\"\r\n5\r\n"
              "\"N\"\r\n\""
            + pollRate + "\"\r\n\"" + rigType + "\"\r\n0\r\n1\r\n1\r\n";
        run.environment[QStringLiteral("QUENDA_COM5")] = path_;
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

// Band and frequency of the last contact in the log, once it holds `count`.
inline QString bandAndFrequency(const ProgramRun& run, int count)
{
    run.waitForContacts(count);
    const QList<QStringList> records = run.records();
    if (records.size() != count || records.last().size() != 10)
        return QStringLiteral("(%1 contacts)").arg(records.size());
    return records.last()[8] + QLatin1Char(',') + records.last()[9];
}

// Waits until the rig has answered `more` further polls: the program has
// read the answers before it asked again.
inline bool answersMore(const testing::FakeRig& rig, int more)
{
    const int target = rig.answered + more;
    return waitUntil([&] { return rig.answered >= target; }, kLogWaitMs);
}

} // namespace e2e
