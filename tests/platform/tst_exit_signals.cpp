// Exit signals in a small program of their own (exit_signals_child.cpp),
// its keying lines recorded by the line-recording shim: a second signal of
// any kind, while the window's thread is held, ends the program at once as
// that signal ends a program, the lines let up first; and a parallel port
// closed with its key down is let up as it closes.

#include "support/line_record.h"
#include "support/pseudo_terminal.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

constexpr int kWaitMs = 20000;

// The bits of one kind of change in the shim's record: 'm' the modem
// lines, 'p' the parallel port's control register.
QList<int> recorded(const QString& record, char kind)
{
    QList<int> out;
    for (const testing::RecordedChange& c : testing::recordedChanges(record, kind))
        out << c.bits;
    return out;
}

// Reads the child's output until it holds `text` `times` times.
bool waitForSaid(QProcess& child, QByteArray& said, const QByteArray& text, int times = 1)
{
    QElapsedTimer t;
    t.start();
    while (said.count(text) < times) {
        if (t.elapsed() > kWaitMs || child.state() == QProcess::NotRunning)
            return false;
        child.waitForReadyRead(100);
        said += child.readAllStandardOutput();
    }
    return true;
}

} // namespace

class TestExitSignals : public QObject {
    Q_OBJECT
private slots:
    void init();
    void aSecondSignalEndsAtOnceWithItsOwnAction_data();
    void aSecondSignalEndsAtOnceWithItsOwnAction();
    void aParallelPortClosedKeyedIsLetUp();

private:
    // The child, with the shim, its record and a plain file as the
    // parallel port.
    void prepare(QProcess& child);
    QTemporaryDir dir_;
    QString record_;
};

void TestExitSignals::init()
{
    QVERIFY(dir_.isValid());
    record_ = dir_.filePath(QStringLiteral("lines-%1").arg(QTest::currentDataTag()));
    QFile::remove(record_);
}

void TestExitSignals::prepare(QProcess& child)
{
    const QString parport = dir_.filePath(QStringLiteral("parport"));
    QFile port(parport);
    QVERIFY(port.open(QIODevice::WriteOnly));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUENDA_LINE_SHIM));
    env.insert(QStringLiteral("QUENDA_LINE_RECORD"), record_);
    env.insert(QStringLiteral("QUENDA_PARPORT"), parport);
    child.setProcessEnvironment(env);
    child.setProgram(QStringLiteral(QUENDA_EXIT_SIGNALS_CHILD));
}

void TestExitSignals::aSecondSignalEndsAtOnceWithItsOwnAction_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("INT then INT") << SIGINT << SIGINT;
    QTest::newRow("INT then TERM") << SIGINT << SIGTERM;
    QTest::newRow("HUP then TERM") << SIGHUP << SIGTERM;
    QTest::newRow("TERM then QUIT") << SIGTERM << SIGQUIT;
}

void TestExitSignals::aSecondSignalEndsAtOnceWithItsOwnAction()
{
    QFETCH(int, first);
    QFETCH(int, second);
    testing::PseudoTerminal pty;
    QVERIFY(pty.isOpen());
    QProcess child;
    prepare(child);
    child.setArguments({QStringLiteral("signals"), pty.devicePath()});
    child.start();
    QVERIFY(child.waitForStarted());
    QByteArray said;
    QVERIFY2(waitForSaid(child, said, "held\n"), said.constData());
    constexpr int kDtr = 0x002;
    QCOMPARE(recorded(record_, 'm').value(0, -1) & kDtr, kDtr);
    QCOMPARE(recorded(record_, 'p'), QList<int> {3});

    QCOMPARE(::kill(pid_t(child.processId()), first), 0);
    QVERIFY2(waitForSaid(child, said, "signalled\n"), said.constData());
    QCOMPARE(::kill(pid_t(child.processId()), second), 0);
    // At once: the window's thread is still held, and its end steps never run.
    QVERIFY(child.waitForFinished(kWaitMs));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(child.exitCode(), second);
    said += child.readAllStandardOutput();
    QVERIFY2(!said.contains("end steps"), said.constData());
    // Both lines were let up on the way.
    const QList<int> modem = recorded(record_, 'm');
    QVERIFY(!modem.isEmpty());
    QCOMPARE(modem.last() & kDtr, 0);
    QCOMPARE(recorded(record_, 'p'), (QList<int> {3, 2}));
}

void TestExitSignals::aParallelPortClosedKeyedIsLetUp()
{
    QProcess child;
    prepare(child);
    child.setArguments({QStringLiteral("close-keyed")});
    child.start();
    QVERIFY(child.waitForFinished(kWaitMs));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(recorded(record_, 'p'), (QList<int> {3, 2}));
}

QTEST_GUILESS_MAIN(TestExitSignals)
#include "tst_exit_signals.moc"
