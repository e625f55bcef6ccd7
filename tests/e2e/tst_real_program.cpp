// The real program on the real key and focus path: build/quenda runs under an
// X server of its own (Xvfb, no window manager) in a working folder and HOME
// of its own, and is driven with xdotool as an operator drives it: answer the
// station dialog and the log question, type the exchange, use the menu, close
// the window. What it wrote to "log.txt" is the verdict.
//
// The offscreen tests cover the rules; these cover what only the real path
// shows: the window's first focus after start-up, keys with Alt or Meta as X
// delivers them, the focus after a dialog closes, the close request.

#include "e2e/real_program.h"

#include "support/morse_reading.h"

using namespace e2e;

class TestRealProgram : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void beginOrders_data();
    void beginOrders();
    void dupeAndKeysWithAlt();
    void rigTypeChangeToOtherLogsNoOldFrequency();
    void rigUnpluggedAndPluggedBack();
    void f1KeysItsMessageOnTheSerialLine();
    void dupeTypedInOneStream();
    void dupeTypedBehindAnEnterWhileTheProgramIsHeld_data();
    void dupeTypedBehindAnEnterWhileTheProgramIsHeld();
    void refusedContactKeepsItsReason();
    void backupAtCloseAfterAReload();
    void backupAtCloseOfANewLog();
    void damagedPreferencesFile();

private:
    // Waits until the message line shows what `wanted` accepts; the screen's
    // last reading when it never does.
    QString waitForMessageLine(
        const ProgramRun& run, const std::function<bool(const Operator::MessageLine&)>& wanted) const;

    XServer x;
};

void TestRealProgram::initTestCase()
{
    const QString missing = prepare(x);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

void TestRealProgram::beginOrders_data()
{
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("chosen");
    // Each option once saved at start-up and once chosen from the menu.
    QTest::newRow("# first saved, then call first chosen") << 1 << 2;
    QTest::newRow("call first saved, then call twice chosen") << 2 << 3;
    QTest::newRow("call twice saved, then # first chosen") << 3 << 1;
}

void TestRealProgram::beginOrders()
{
    QFETCH(int, saved);
    QFETCH(int, chosen);
    const QList<Exchange> contacts = {
        {"45", "q", "w3xyz", "99", "mdc"},
        {"123", "a", "k1abc", "85", "ct"},
        {"7", "b", "n9xx", "72", "il"},
        {"1002", "u", "ve3abc", "61", "onn"},
    };
    ProgramRun run(x);
    const QString started = run.start(saved);
    QVERIFY2(started.isEmpty(), qPrintable(started));

    QStringList expected;
    for (int i = 0; i < contacts.size(); ++i) {
        // Two contacts in each option: first one with a Space after each
        // field, then one typed as one stream.
        if (i == 2)
            QVERIFY(run.choose(chosen));
        const int order = i < 2 ? saved : chosen;
        QVERIFY(run.op().type(keysFor(order, i % 2 == 0, contacts[i])));
        QVERIFY(run.op().keys({QStringLiteral("Return")}));
        expected << loggedAs(i + 1, contacts[i]);
        QCOMPARE(run.waitForContacts(i + 1).join('\n'), expected.join('\n'));
    }

    // The close box: the window unloads (a backup copy of the changed log)
    // and the operator, logged on by the first contact, is logged off.
    QVERIFY(run.closeByWindowManager());
    QCOMPARE(run.exitCode(), 0);
    QFile onOff(run.file("nsonoff.txt"));
    QVERIFY(onOff.open(QIODevice::ReadOnly));
    const QList<QByteArray> records = onOff.readAll().trimmed().split('\n');
    QVERIFY(records.size() >= 2);
    QVERIFY2(records.first().startsWith("1,") && records.last().startsWith("0,"), records.last().constData());
    QCOMPARE(QDir(run.dataFolder() + "/BACKUP").entryList(QDir::Files).size(), 1);
}

void TestRealProgram::dupeAndKeysWithAlt()
{
    ProgramRun run(x);
    // Alt and Meta with letters in the station dialog's call box leave the
    // call as it was.
    const QString started = run.start(1, [&run] {
        return run.op().keys({"End", "alt+z", "alt+k", "super+q"});
    });
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QFile prefs(run.file("nspref.txt"));
    QVERIFY(prefs.open(QIODevice::ReadOnly));
    QCOMPARE(prefs.readLine(), QByteArray("\"W1AW\"\r\n"));

    const Exchange first {"12", "a", "k1abc", "85", "ct"};
    QVERIFY(run.op().type(keysFor(1, false, first)));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(run.waitForContacts(1).join('\n'), loggedAs(1, first));

    // The same call again: announced as the operator leaves the call, and
    // the row is emptied for the next contact, which begins in the number.
    QVERIFY(run.op().type("13 b k1abc "));

    // Alt or Meta with a letter or a digit in each field types nothing; the
    // letters are none of the window's access keys.
    QVERIFY(run.op().type("9"));
    QVERIFY(run.op().keys({"alt+z", "alt+k", "super+z"}));
    QVERIFY(run.op().type("8 a"));
    QVERIFY(run.op().keys({"alt+j", "alt+2"}));
    QVERIFY(run.op().type(" w"));
    QVERIFY(run.op().keys({"alt+q", "alt+x"}));
    QVERIFY(run.op().type("3xyz 9"));
    QVERIFY(run.op().keys({"alt+z", "super+k"}));
    QVERIFY(run.op().type("9 md"));
    QVERIFY(run.op().keys({"alt+k", "alt+4"}));
    QVERIFY(run.op().type("c"));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(run.waitForContacts(2).join('\n'),
        loggedAs(1, first) + '\n' + loggedAs(2, {"98", "a", "w3xyz", "99", "mdc"}));

    QVERIFY(run.closeByWindowManager());
}

void TestRealProgram::rigTypeChangeToOtherLogsNoOldFrequency()
{
    RigCable cable;
    testing::FakeRig rig(testing::FakeRig::Family::Kenwood, 0);
    ProgramRun run(x);
    const QString started = cable.startPolling(run, rig);
    QVERIFY2(started.isEmpty(), qPrintable(started));

    // The contact carries the Kenwood's band and frequency.
    QVERIFY(answersMore(rig, 2));
    QVERIFY(run.op().type(keysFor(1, false, {"12", "a", "k1abc", "85", "ct"})));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(bandAndFrequency(run, 1), QString("20,14.025"));

    // Ctrl+R: the operator tries the same rig as "Other" (the list's last
    // entry) with its own frequency command, tests it and is done; then
    // turns the dial to 7.050.
    QVERIFY(run.op().keys({"ctrl+r"}));
    const QString rigWindow = run.waitForWindow("Rig Interface Setup$");
    QVERIFY2(!rigWindow.isEmpty(), qPrintable(run.ended()));
    QVERIFY(run.op().focus(rigWindow));
    QVERIFY(run.op().keys({"End", "Tab"}));
    QVERIFY(run.op().type("FA;"));
    QVERIFY(run.op().keys({"Tab", "Tab", "space"}));
    rig.hertz = 7050000;
    QVERIFY(run.op().keys({"alt+d"}));
    QVERIFY(waitUntil([&] { return run.op().findWindow("Rig Interface Setup$").isEmpty(); }, kWindowWaitMs));
    QVERIFY(run.op().focus(run.mainWindow()));
    QVERIFY(answersMore(rig, 2));

    // "Other" reads no frequency out of the answers: the next contact has
    // none, rather than the Kenwood's last one.
    QVERIFY(run.op().type(keysFor(1, false, {"13", "b", "w3xyz", "99", "mdc"})));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(bandAndFrequency(run, 2), QString("20,"));
    QVERIFY(run.closeByWindowManager());
}

void TestRealProgram::rigUnpluggedAndPluggedBack()
{
    RigCable cable;
    auto rig = std::make_unique<testing::FakeRig>(testing::FakeRig::Family::Kenwood, 0);
    ProgramRun run(x);
    const QString started = cable.startPolling(run, *rig);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY(answersMore(*rig, 2));
    QVERIFY(run.op().type(keysFor(1, false, {"12", "a", "k1abc", "85", "ct"})));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(bandAndFrequency(run, 1), QString("20,14.025"));

    // Unplugged, and another rig plugged in, still switched off: the
    // program finds it once the first one has gone silent, and the
    // contacts made meanwhile carry no frequency.
    rig->hangUp();
    auto next = std::make_unique<testing::FakeRig>(testing::FakeRig::Family::Kenwood, 0);
    next->answering = false;
    next->hertz = 7050000;
    QVERIFY(cable.plugIn(*next));
    next->answerInBackground();
    QVERIFY(waitUntil([&] { return next->taken > 0; }, kLogWaitMs));
    QVERIFY(run.op().type(keysFor(1, false, {"13", "b", "w3xyz", "99", "mdc"})));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(bandAndFrequency(run, 2), QString("20,"));

    // Switched on, on 40 m: the band and the frequency follow it again.
    next->answering = true;
    QVERIFY(answersMore(*next, 2));
    QVERIFY(run.op().type(keysFor(1, false, {"14", "u", "n9xx", "72", "il"})));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(bandAndFrequency(run, 3), QString("40,7.050"));
    QVERIFY(run.closeByWindowManager());
}

void TestRealProgram::f1KeysItsMessageOnTheSerialLine()
{
    // The keying port is a pseudo-terminal; the shim loaded into the program
    // records each change of its DTR line with the time it was asked for.
    testing::PseudoTerminal pty;
    QVERIFY(pty.isOpen());
    ProgramRun run(x);
    const QString lines = run.recordLines(pty.devicePath());
    // "cw.txt": F1 "PARIS", port 3, the DTR line, at 5 WPM (a unit of
    // 240 ms). The keying thread runs at real-time priority, yet on a busy
    // machine (a shared host, two copies of this set and a full load beside
    // them) it is still woken up to about 90 ms late now and then; an edge
    // that late lengthens one stretch and shortens the next by as much, and
    // each still reads as sent while that is under half a unit.
    constexpr int kWpm = 5;
    constexpr int kUnitMs = 1200 / kWpm;
    run.files[QStringLiteral("cw.txt")] = cwFile("PARIS", 3, kWpm, 2);
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));

    QVERIFY(run.op().keys({"F1"}));

    // The DTR line's changes, once its 14 elements are keyed and let go.
    constexpr int kDtr = 0x002;
    QList<testing::LineCall> dtr;
    const auto keyed = [&] {
        dtr.clear();
        for (const RecordedChange& c : recordedChanges(lines, 'm'))
            dtr << testing::LineCall {c.ns / 1000, (c.bits & kDtr) != 0};
        int downs = 0;
        bool down = false;
        for (const testing::LineCall& c : dtr) {
            downs += c.on && !down;
            down = c.on;
        }
        return downs == 14 && !down;
    };
    QVERIFY2(waitUntil(keyed, kWindowWaitMs), qPrintable(QStringLiteral("%1 line changes").arg(dtr.size())));
    const QString read = testing::readMorse(dtr, dtr.last().us + 3 * kUnitMs * 1000, kUnitMs);
    QStringList stretches;
    const QList<double> changes = testing::changeTimes(dtr);
    for (qsizetype i = 1; i < changes.size(); ++i)
        stretches << QString::number(changes[i] - changes[i - 1], 'f', 1);
    QVERIFY2(read == QStringLiteral("PARIS"),
        qPrintable(QStringLiteral("read \"%1\" from stretches of %2 ms").arg(read, stretches.join(u' '))));
    QVERIFY(run.closeOnceIdle());
}

QString TestRealProgram::waitForMessageLine(
    const ProgramRun& run, const std::function<bool(const Operator::MessageLine&)>& wanted) const
{
    Operator::MessageLine seen;
    if (waitUntil(
            [&] {
                seen = run.op().messageLine();
                return wanted(seen);
            },
            kFocusWaitMs))
        return {};
    return seen.describe();
}

void TestRealProgram::dupeTypedInOneStream()
{
    ProgramRun run(x);
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    const Exchange first {"1", "a", "w1abc", "85", "ct"};
    QVERIFY(run.op().type(keysFor(1, false, first)));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(run.waitForContacts(1).join('\n'), loggedAs(1, first));

    // The same station's whole exchange in one stream: the "8" that leaves
    // the call finds the duplicate, and the rest is typed before the
    // operator can read the line.
    QVERIFY(run.op().type("5aw1abc85ct"));
    QVERIFY(run.op().keys({"Return"}));
    // The menu opens only once every key before it has been handled.
    QVERIFY(run.choose(1));
    const QString line
        = waitForMessageLine(run, [](const Operator::MessageLine& l) { return l.found && l.red && l.text; });
    QVERIFY2(line.isEmpty(), qPrintable(QStringLiteral("the duplicate's reason is gone: ") + line));

    // Nothing of the duplicate's exchange stays in the row for the next one.
    const Exchange next {"6", "b", "k2xx", "72", "il"};
    QVERIFY(run.op().type(keysFor(1, false, next)));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(run.waitForContacts(2).join('\n'), loggedAs(1, first) + '\n' + loggedAs(2, next));
    QVERIFY(run.closeByWindowManager());
}

void TestRealProgram::dupeTypedBehindAnEnterWhileTheProgramIsHeld_data()
{
    QTest::addColumn<QString>("leave");
    QTest::newRow("Space leaves the call") << QStringLiteral("space");
    QTest::newRow("Tab leaves the call") << QStringLiteral("Tab");
}

// A busy machine holds the program while the operator logs a contact and
// goes on at once with the next station, already worked: every key behind
// the Enter reaches the program in one stream, and is handled as if typed
// on an idle machine. The duplicate is announced as he leaves the call,
// the row emptied, and the station he goes on with is logged as typed.
void TestRealProgram::dupeTypedBehindAnEnterWhileTheProgramIsHeld()
{
    QFETCH(QString, leave);
    ProgramRun run(x);
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    const Exchange first {"12", "a", "k1abc", "85", "ct"};
    const Exchange next {"98", "a", "w3xyz", "99", "mdc"};
    QVERIFY(run.op().type(keysFor(1, false, first)));
    {
        HeldProgram held(run);
        QVERIFY(held);
        QVERIFY(run.op().keys({"Return"}));
        QVERIFY(run.op().type("13 b k1abc"));
        QVERIFY(run.op().keys({leave}));
        QVERIFY(run.op().type(keysFor(1, true, next)));
        QVERIFY(run.op().keys({"Return"}));
    }
    QCOMPARE(run.waitForContacts(2).join('\n'), loggedAs(1, first) + '\n' + loggedAs(2, next));
    QVERIFY(run.closeByWindowManager());
}

void TestRealProgram::refusedContactKeepsItsReason()
{
    ProgramRun run(x);
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    // No check and no section: Enter in the call field refuses the contact.
    QVERIFY(run.op().type("23ak0yy"));
    QVERIFY(run.op().keys({"Return"}));
    QVERIFY(run.choose(1));
    const QString line
        = waitForMessageLine(run, [](const Operator::MessageLine& l) { return l.found && !l.red && l.text; });
    QVERIFY2(line.isEmpty(), qPrintable(QStringLiteral("no reason on the line: ") + line));
    QVERIFY(run.contacts().isEmpty());
    QVERIFY(run.closeByWindowManager());
}

void TestRealProgram::backupAtCloseAfterAReload()
{
    ProgramRun run(x);
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    const QList<Exchange> contacts = {{"1", "a", "k1abc", "85", "ct"}, {"2", "b", "w3xyz", "99", "mdc"}};
    QStringList expected;
    for (int i = 0; i < contacts.size(); ++i) {
        QVERIFY(run.op().type(keysFor(1, false, contacts[i])));
        QVERIFY(run.op().keys({"Return"}));
        expected << loggedAs(i + 1, contacts[i]);
        QCOMPARE(run.waitForContacts(i + 1).join('\n'), expected.join('\n'));
    }
    // File > New refused: the log stays and is loaded again, in the middle
    // of a run that began with no contacts.
    QVERIFY(run.newLog("no"));
    QVERIFY(run.closeByWindowManager());
    QCOMPARE(run.contacts().join('\n'), expected.join('\n'));
    const QStringList copies = QDir(run.dataFolder() + "/BACKUP").entryList(QDir::Files);
    QCOMPARE(copies.size(), 1);
    QFile copy(run.dataFolder() + "/BACKUP/" + copies.first());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QFile log(run.file("log.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), log.readAll());
}

void TestRealProgram::backupAtCloseOfANewLog()
{
    // The run opens a log of two contacts, starts a new log and logs two
    // contacts in it: as many as the run opened with, but not the same
    // ones. The new log's contacts must get their copy at close.
    ProgramRun run(x);
    run.files[QStringLiteral("log.txt")]
        = "\"1\",\"5\",\"A\",\"K1OLD\",\"85\",\"CT\",\"2012/11/03\",\"21:00:00\",\"40\",\"\"\r\n"
          "\"2\",\"6\",\"B\",\"W3OLD\",\"99\",\"MDC\",\"2012/11/03\",\"21:01:00\",\"40\",\"\"\r\n";
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY(run.newLog("YES"));
    QVERIFY(waitUntil([&] { return run.contacts().isEmpty(); }, kLogWaitMs));
    const QList<Exchange> contacts = {{"1", "a", "k1abc", "85", "ct"}, {"2", "b", "w3xyz", "99", "mdc"}};
    QStringList expected;
    for (int i = 0; i < contacts.size(); ++i) {
        QVERIFY(run.op().type(keysFor(1, false, contacts[i])));
        QVERIFY(run.op().keys({QStringLiteral("Return")}));
        expected << loggedAs(i + 1, contacts[i]);
        QCOMPARE(run.waitForContacts(i + 1).join('\n'), expected.join('\n'));
    }
    QVERIFY(run.closeByWindowManager());
    QFile log(run.file("log.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray newLog = log.readAll();
    bool copied = false;
    const QDir backups(run.dataFolder() + "/BACKUP");
    for (const QString& name : backups.entryList(QDir::Files)) {
        QFile copy(backups.filePath(name));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        copied = copied || copy.readAll() == newLog;
    }
    QVERIFY2(copied, "the new log has no copy in BACKUP");
}

void TestRealProgram::damagedPreferencesFile()
{
    ProgramRun run(x);
    // A picture saved over the file: binary bytes where the own call is.
    run.setPreferencesFile(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20));
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    // Done in the station dialog saved what the dialog showed.
    QFile prefs(run.file("nspref.txt"));
    QVERIFY(prefs.open(QIODevice::ReadOnly));
    const QByteArray saved = prefs.readAll();
    for (const char c : saved) {
        const auto b = uchar(c);
        QVERIFY2(b == '\r' || b == '\n' || (b >= 32 && b < 127),
            qPrintable(QStringLiteral("byte %1 in the saved file").arg(int(b))));
    }
    QVERIFY2(saved.startsWith("\"\"\r\n"), saved.left(20).toHex().constData());

    // The program works on: a contact is logged.
    const Exchange first {"1", "a", "k1abc", "85", "ct"};
    QVERIFY(run.op().type(keysFor(1, false, first)));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(run.waitForContacts(1).join('\n'), loggedAs(1, first));
    QVERIFY(run.closeByWindowManager());
}

QTEST_GUILESS_MAIN(TestRealProgram)
#include "tst_real_program.moc"
