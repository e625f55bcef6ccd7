// The harness's own X server, as the other end-to-end tests lean on it while
// other test runs start and end servers of their own beside it: a client the
// server is still greeting keeps its connection, a window manager that ends
// is told at once with what it said, and a display number stays with the
// run that took it. A request to a window that has gone, or to a server that
// has ended, is an answer to the harness, never the end of the test; and a
// close waits for what it asked, however slowly the program ends, and never
// asks a window again once it has left the screen.

#include <QApplication>
#include <QCloseEvent>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <poll.h>

// Last: the X library's names would clash with Qt's.
#include "e2e/real_program.h"

using namespace e2e;

class TestXServerReal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void clientInItsHandshakeOutlivesTheLastClientLeaving();
    void endedWindowManagerToldAtOnceWithItsOutput();
    void displayNumberInUseIsNotTaken_data();
    void displayNumberInUseIsNotTaken();
    void bothOutputChannelsKeptInOneLog();
    void aGoneWindowIsAnAnswer();
    void anEndedServerIsAnAnswer();
    void closingWaitsForWhatItAsked_data();
    void closingWaitsForWhatItAsked();
    void aHiddenWindowIsNotAskedAgain_data();
    void aHiddenWindowIsNotAskedAgain();

    // The program closingWaitsForWhatItAsked() closes: this test program
    // again, on the test's display.
    void programSlowToClose();
};

void TestXServerReal::initTestCase()
{
    for (const char* tool : {"Xvfb", "openbox"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(
                qPrintable(QStringLiteral("%1 is missing: run tools/install-deps").arg(QLatin1String(tool))));
    }
}

namespace {

// Completes the handshake on `s`: true when the server accepts the client
// (its reply's first byte is 1), false when it refuses or hangs up.
bool handshake(int s)
{
    // Little-endian, protocol 11.0, no authorization.
    const char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (::send(s, setup, sizeof setup, MSG_NOSIGNAL) != qint64(sizeof setup))
        return false;
    pollfd p {s, POLLIN, 0};
    if (::poll(&p, 1, kServerWaitMs) != 1)
        return false;
    char status = 0;
    return ::read(s, &status, 1) == 1 && status == 1;
}

} // namespace

void TestXServerReal::clientInItsHandshakeOutlivesTheLastClientLeaving()
{
    XServer x;
    QVERIFY2(x.start(), qPrintable(x.failure()));
    const int n = x.display().mid(1).toInt();
    // Connected, its first bytes not sent yet: a client that a busy machine
    // keeps from the processor between the two.
    const int waiting = displaySocket(n);
    QVERIFY(waiting >= 0);
    const auto closeWaiting = qScopeGuard([waiting] { ::close(waiting); });
    // The only greeted client leaves. Once the next client's round trip is
    // done the server has dealt with that: a reset would have hung up on
    // the waiting client by then.
    XDisplay leaving(x.display());
    QVERIFY(leaving);
    leaving.close();
    XDisplay next(x.display());
    QVERIFY2(next, "the client after the last one was refused");
    QVERIFY2(next.sync(), qPrintable(next.failure()));
    next.close();
    QVERIFY2(handshake(waiting), "the client in its handshake was hung up on");
}

void TestXServerReal::endedWindowManagerToldAtOnceWithItsOutput()
{
    XServer x;
    QVERIFY2(x.start(), qPrintable(x.failure()));
    // The server goes away: the window manager cannot open the display and
    // ends with an error.
    QVERIFY(::kill(pid_t(x.serverProcessId()), SIGTERM) == 0);
    QVERIFY2(
        waitUntil([&] { return x.serverProcessId() == 0; }, kServerWaitMs), "the server's end went unseen");
    QVERIFY(!x.startWindowManager());
    QVERIFY2(
        x.failure().startsWith(QStringLiteral("openbox ended with code 1 on ")), qPrintable(x.failure()));
    QVERIFY2(x.failure().contains(QStringLiteral("Failed to open the display")), qPrintable(x.failure()));
}

void TestXServerReal::displayNumberInUseIsNotTaken_data()
{
    QTest::addColumn<bool>("byServer");
    QTest::newRow("held by another run") << false;
    QTest::newRow("a server outside the harness on it") << true;
}

void TestXServerReal::displayNumberInUseIsNotTaken()
{
    QFETCH(bool, byServer);
    DisplayNumber first;
    QVERIFY(first.take());
    const int n = first.number();
    QProcess outside;
    const auto endOutside = qScopeGuard([&outside] {
        outside.terminate();
        outside.waitForFinished(kServerWaitMs);
    });
    if (byServer) {
        // A server of someone else's comes on the number; the run that
        // held it gives it back.
        outside.setStandardOutputFile(QProcess::nullDevice());
        outside.setStandardErrorFile(QProcess::nullDevice());
        outside.start(QStringLiteral("Xvfb"),
            {QStringLiteral(":%1").arg(n), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(outside.waitForStarted(kStartWaitMs));
        QVERIFY2(waitUntil(
                     [&] {
                         const int s = displaySocket(n);
                         if (s >= 0)
                             ::close(s);
                         return s >= 0 || outside.state() == QProcess::NotRunning;
                     },
                     kServerWaitMs),
            "the outside server never took clients");
        QVERIFY2(outside.state() == QProcess::Running, "the outside server could not take its number");
        first.release();
    }
    // The next run begins its search where the first did.
    DisplayNumber second;
    QVERIFY(second.take());
    QVERIFY2(second.number() != n, qPrintable(QStringLiteral(":%1 given out twice").arg(n)));
}

void TestXServerReal::bothOutputChannelsKeptInOneLog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("output.log"));
    QProcess p;
    outputTo(p, log);
    // What a window manager writes to both: the line said first stays.
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo error >&2; echo output")});
    QVERIFY(p.waitForFinished(kToolWaitMs));
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("error\noutput\n"));
}

void TestXServerReal::aGoneWindowIsAnAnswer()
{
    XServer x;
    QVERIFY2(x.start(), qPrintable(x.failure()));
    // A window of a client that has gone, and with it its window.
    Window gone = 0;
    {
        XDisplay client(x.display());
        QVERIFY(client);
        gone = XCreateSimpleWindow(client.get(), client.root(), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(client.get(), gone);
        QVERIFY2(client.sync(), qPrintable(client.failure()));
    }
    const Operator op(x.display());
    const QString window = QString::number(gone);
    QCOMPARE(op.askToClose(window), Operator::Asked::WindowGone);
    QCOMPARE(op.isShown(window), Operator::Shown::No);

    // The connection goes on after a failed request: the next one that
    // fails is told as its own, one that works as working.
    XDisplay d(x.display());
    QVERIFY(d);
    XWindowAttributes a {};
    QVERIFY(!XGetWindowAttributes(d.get(), gone, &a));
    QVERIFY(!d.sync());
    QCOMPARE(d.error(), BadWindow);
    QVERIFY2(d.failure().contains(QStringLiteral("BadWindow")), qPrintable(d.failure()));
    QVERIFY(XGetWindowAttributes(d.get(), d.root(), &a));
    QVERIFY2(d.sync(), qPrintable(d.failure()));
    XDestroyWindow(d.get(), gone);
    QVERIFY(!d.sync());
    QCOMPARE(d.error(), BadWindow);
}

void TestXServerReal::anEndedServerIsAnAnswer()
{
    XServer x;
    QVERIFY2(x.start(), qPrintable(x.failure()));
    XDisplay d(x.display());
    QVERIFY(d);
    QVERIFY(::kill(pid_t(x.serverProcessId()), SIGKILL) == 0);
    QVERIFY2(
        waitUntil([&] { return x.serverProcessId() == 0; }, kServerWaitMs), "the server's end went unseen");
    XWindowAttributes a {};
    QVERIFY(!XGetWindowAttributes(d.get(), d.root(), &a));
    QVERIFY(!d.sync());
    QVERIFY(d.lost());
    QVERIFY2(d.failure().contains(QStringLiteral("lost")), qPrintable(d.failure()));
    // Nothing more reaches the server, and nothing ends the test.
    QVERIFY(!d.sync());
    QCOMPARE(Operator(x.display()).askToClose(QStringLiteral("1")), Operator::Asked::Failed);
}

namespace {

// The number of close requests the program of programSlowToClose()
// refuses before it takes one; set only in that program.
const char* const kRefusals = "QUENDA_CLOSE_REFUSALS";
const QString kSlowWindow = QStringLiteral("Slow to close");

// A window that refuses the first close requests (as the main window does
// while CW is keyed), then takes the next one.
class SlowToClose : public QWidget {
public:
    explicit SlowToClose(int refusals)
        : refusals_(refusals)
    {
    }
    bool taken() const { return taken_; }
    // The window leaves the server; the program lives on.
    void destroyWindow() { destroy(); }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (taken_ || refusals_ == 0) {
            taken_ = true;
            e->accept();
            return;
        }
        --refusals_;
        e->ignore();
    }

private:
    int refusals_;
    bool taken_ = false;
};

} // namespace

void TestXServerReal::closingWaitsForWhatItAsked_data()
{
    QTest::addColumn<int>("refusals");
    QTest::newRow("taken at once, the end long after") << 0;
    QTest::newRow("refused twice, then taken") << 2;
}

void TestXServerReal::closingWaitsForWhatItAsked()
{
    if (qEnvironmentVariableIsSet(kRefusals))
        QSKIP("the test of the program's parent");
    QFETCH(int, refusals);
    XServer x;
    QVERIFY2(x.start(), qPrintable(x.failure()));
    QProcess program;
    endWithTheTest(program);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), x.display());
    env.insert(QString::fromLatin1(kRefusals), QString::number(refusals));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("programSlowToClose")});
    QVERIFY2(program.waitForStarted(kStartWaitMs), qPrintable(program.errorString()));
    const Operator op(x.display());
    QString window;
    waitUntil(
        [&] {
            window = op.findWindow(QStringLiteral("^%1$").arg(kSlowWindow));
            return !window.isEmpty() || program.state() == QProcess::NotRunning;
        },
        kWindowWaitMs);
    QVERIFY2(!window.isEmpty(), qPrintable(QString::fromLocal8Bit(program.readAll())));

    const bool closed = closeOnceTaken(op, window, program);
    const QString output = QString::fromLocal8Bit(program.readAll());
    QVERIFY2(closed, qPrintable(output));
    QVERIFY2(program.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("PASS   : TestXServerReal::programSlowToClose()")),
        qPrintable(output));
}

void TestXServerReal::programSlowToClose()
{
    if (!qEnvironmentVariableIsSet(kRefusals))
        QSKIP("runs as the program closingWaitsForWhatItAsked() closes");
    SlowToClose w(qEnvironmentVariableIntValue(kRefusals));
    w.setWindowTitle(kSlowWindow);
    w.resize(200, 100);
    // Shown, it may be asked to close before it has been painted.
    w.show();
    QVERIFY(QTest::qWaitFor([&] { return w.taken(); }, 2 * kEndWaitMs));
    // Its window gone at once, the program ends well after the harness
    // first looked for its end.
    w.destroyWindow();
    QTest::qWait(3 * kCloseAnswerMs);
}

namespace {

// A window that answers close requests as a program's main window does: it
// refuses the first `refusals`, then leaves the screen (unmapped, not
// destroyed) and `whenHidden` runs. It is this test's own, its requests read
// by the event loop that the harness's waits run, so that it leaves the
// screen only between two of the harness's looks at it, never between a
// look and the request that follows: a request that reaches the server after
// the window left it was sent after a look that saw it gone.
class CloseBox : public QObject {
public:
    CloseBox(const QString& display, int refusals, std::function<void()> whenHidden)
        : d_(display)
        , refusals_(refusals)
        , whenHidden_(std::move(whenHidden))
    {
        if (!d_)
            return;
        deleteWindow_ = XInternAtom(d_.get(), "WM_DELETE_WINDOW", False);
        const Window w = XCreateSimpleWindow(d_.get(), d_.root(), 0, 0, 200, 100, 0, 0, 0);
        XMapWindow(d_.get(), w);
        if (!d_.sync())
            return;
        window_ = w;
        auto* notifier = new QSocketNotifier(ConnectionNumber(d_.get()), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] { read(); });
    }

    // Empty when the window could not be made.
    QString window() const { return window_ ? QString::number(window_) : QString(); }
    bool hidden() const { return hiddenFrom_ != 0; }
    int asked() const { return asked_; }
    int askedWhileHidden() const { return askedWhileHidden_; }

private:
    void read()
    {
        while (XPending(d_.get()) > 0) {
            XEvent e {};
            XNextEvent(d_.get(), &e);
            if (e.type != ClientMessage || Atom(e.xclient.data.l[0]) != deleteWindow_)
                continue;
            ++asked_;
            // An event's serial is the last request of this connection the
            // server had dealt with when it made the event: from the unmap's
            // on, the window was off the screen.
            if (hidden()) {
                askedWhileHidden_ += e.xany.serial >= hiddenFrom_;
                continue;
            }
            if (refusals_ > 0) {
                --refusals_;
                continue;
            }
            hiddenFrom_ = NextRequest(d_.get());
            XUnmapWindow(d_.get(), window_);
            if (!d_.sync())
                qWarning("the window did not leave the screen: %s", qPrintable(d_.failure()));
            whenHidden_();
        }
    }

    XDisplay d_;
    int refusals_;
    std::function<void()> whenHidden_;
    Atom deleteWindow_ = None;
    Window window_ = 0;
    unsigned long hiddenFrom_ = 0;
    int asked_ = 0;
    int askedWhileHidden_ = 0;
};

} // namespace

void TestXServerReal::aHiddenWindowIsNotAskedAgain_data()
{
    QTest::addColumn<int>("refusals");
    QTest::newRow("taken at once") << 0;
    QTest::newRow("refused twice, then taken") << 2;
}

// A window the program has taken off the screen as it ends is asked no
// more: the program would take a second request as a second close, and run
// its close steps again on its way out.
void TestXServerReal::aHiddenWindowIsNotAskedAgain()
{
    QFETCH(int, refusals);
    XServer x;
    QVERIFY2(x.start(), qPrintable(x.failure()));
    // The program ends by itself, three answer limits after its window left
    // the screen: long enough for a second request to come meanwhile.
    QProcess program;
    endWithTheTest(program);
    program.start(QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("read hidden && sleep %1").arg(3 * kCloseAnswerMs / 1000.0)});
    QVERIFY2(program.waitForStarted(kStartWaitMs), qPrintable(program.errorString()));
    CloseBox box(x.display(), refusals, [&program] {
        program.write("\n");
        program.waitForBytesWritten(kToolWaitMs);
    });
    QVERIFY(!box.window().isEmpty());

    QVERIFY(closeOnceTaken(Operator(x.display()), box.window(), program));
    QVERIFY2(box.hidden(), "the window never left the screen");
    QVERIFY2(box.askedWhileHidden() == 0,
        qPrintable(QStringLiteral("asked to close %1 times, %2 of them after the window had left the screen")
                       .arg(box.asked())
                       .arg(box.askedWhileHidden())));
}

QTEST_MAIN(TestXServerReal)
#include "tst_xserver_real.moc"
