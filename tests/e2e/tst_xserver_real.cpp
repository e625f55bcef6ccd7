// The harness's own X server, as the other end-to-end tests lean on it while
// other test runs start and end servers of their own beside it: a client the
// server is still greeting keeps its connection, a window manager that ends
// is told at once with what it said, and a display number stays with the
// run that took it.

#include "e2e/real_program.h"

#include <QScopeGuard>
#include <csignal>
#include <poll.h>

using namespace e2e;

class TestXServerReal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void clientInItsHandshakeOutlivesTheLastClientLeaving();
    void endedWindowManagerToldAtOnceWithItsOutput();
    void displayNumberInUseIsNotTaken_data();
    void displayNumberInUseIsNotTaken();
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
    Display* leaving = openDisplay(x.display());
    QVERIFY(leaving);
    XCloseDisplay(leaving);
    Display* next = openDisplay(x.display());
    QVERIFY2(next, "the client after the last one was refused");
    XSync(next, False);
    XCloseDisplay(next);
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

QTEST_MAIN(TestXServerReal)
#include "tst_xserver_real.moc"
