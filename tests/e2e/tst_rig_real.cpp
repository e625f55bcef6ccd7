// The rig as the operator sees it in the real program under an X server of
// its own: a Kenwood on a pseudo-terminal that answers, falls silent and
// answers again, while the operator types and logs as usual.

#include "e2e/real_program.h"

using namespace e2e;

class TestRigReal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void silentRigStaysInSight();
    void aContactLoggedRightAfterATuneGoesOnTheNewBand();

private:
    XServer x;
};

void TestRigReal::initTestCase()
{
    const QString missing = prepare(x);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

void TestRigReal::silentRigStaysInSight()
{
    RigCable cable;
    testing::FakeRig rig(testing::FakeRig::Family::Kenwood, 0);
    ProgramRun run(x);
    const QString started = cable.startPolling(run, rig);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY(answersMore(rig, 2));
    const Operator& op = run.op();
    const QString lost = QStringLiteral("^\\[Rig not responding!\\] Tesmar's Quenda");
    const QString fine = QStringLiteral("^Tesmar's Quenda");
    QCOMPARE(op.findWindow(fine), run.mainWindow());

    // The rig falls silent: the title says so, and keeps saying so while
    // the operator types. Each contact logged meanwhile has no frequency,
    // and the message line, which a logged contact blanks, says why again.
    rig.answering = false;
    QCOMPARE(run.waitForWindow(lost), run.mainWindow());
    // A line not found at all is neither: a blank line must be seen blank.
    const auto lineHasText = [&](bool text) {
        return waitUntil(
            [&] {
                const auto line = op.messageLine(true);
                return line.found && line.text == text;
            },
            kLogWaitMs);
    };
    const QList<Exchange> contacts {{"12", "a", "k1abc", "85", "ct"}, {"13", "b", "w3xyz", "99", "mdc"}};
    for (int i = 0; i < contacts.size(); ++i) {
        QVERIFY(op.type(keysFor(1, false, contacts[i])));
        QCOMPARE(op.findWindow(lost), run.mainWindow());
        QVERIFY(op.keys({QStringLiteral("Return")}));
        QCOMPARE(bandAndFrequency(run, i + 1), QString("20,"));
        QVERIFY2(lineHasText(true), qPrintable(op.messageLine(true).describe()));
    }
    QCOMPARE(op.findWindow(lost), run.mainWindow());

    // The rig answers again, on 40 m: the mark goes, the contacts carry its
    // frequency, and the line stays blank after them.
    rig.hertz = 7050000;
    rig.answering = true;
    QCOMPARE(run.waitForWindow(fine), run.mainWindow());
    QVERIFY(answersMore(rig, 2));
    QVERIFY(op.type(keysFor(1, false, {"14", "u", "n9xx", "72", "il"})));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    QCOMPARE(bandAndFrequency(run, 3), QString("40,7.050"));
    QVERIFY2(lineHasText(false), qPrintable(op.messageLine(true).describe()));
    QVERIFY(run.closeByWindowManager());
}

void TestRigReal::aContactLoggedRightAfterATuneGoesOnTheNewBand()
{
    // The slowest poll: the rig is read every 10 seconds, long after the
    // contact below is in the log. The Kenwood's tune takes 0.2 s, over
    // before the exchange is typed: what this holds is that the contact
    // takes the asked band and frequency before the rig has been read on
    // them.
    RigCable cable;
    cable.pollRate = "R";
    testing::FakeRig rig(testing::FakeRig::Family::Kenwood, 0);
    rig.hertz = 7030000;
    ProgramRun run(x);
    const QString started = cable.startPolling(run, rig);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY(answersMore(rig, 1));
    const Operator& op = run.op();

    // Ctrl+G, 14.030 and Enter; Alt+D closes the window while the rig is
    // being tuned, and the exchange follows at once.
    QVERIFY(op.keys({QStringLiteral("ctrl+g")}));
    const QString tuning = run.waitForWindow(QStringLiteral("^ Change Frequency and Mode"));
    QVERIFY(!tuning.isEmpty());
    QVERIFY(op.type(QStringLiteral("14.030")));
    QVERIFY(op.keys({QStringLiteral("Return"), QStringLiteral("alt+d")}));
    QVERIFY(waitUntil([&] { return op.findWindow(QStringLiteral("^ Change Frequency and Mode")).isEmpty(); },
        kWindowWaitMs));
    QVERIFY(op.focus(run.mainWindow()));
    QVERIFY(op.type(keysFor(1, false, {"12", "a", "k1abc", "85", "ct"})));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    QCOMPARE(bandAndFrequency(run, 1), QString("20,14.030"));
    QVERIFY(waitUntil([&] { return rig.setHertz == 14030000; }, kLogWaitMs));
    QVERIFY(run.closeByWindowManager());
}

QTEST_GUILESS_MAIN(TestRigReal)
#include "tst_rig_real.moc"
