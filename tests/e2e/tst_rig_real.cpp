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

private:
    XServer x;
};

void TestRigReal::initTestCase()
{
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(
                qPrintable(QStringLiteral("%1 is missing: run tools/install-deps").arg(QLatin1String(tool))));
    }
    QVERIFY2(QFileInfo(ProgramRun::programPath()).isExecutable(), qPrintable(ProgramRun::programPath()));
    QVERIFY2(x.start(), qPrintable(QStringLiteral("Xvfb did not start: ") + x.failure()));
}

void TestRigReal::silentRigStaysInSight()
{
    RigCable cable;
    testing::FakeRig rig(testing::FakeRig::Family::Kenwood, 0);
    QVERIFY(cable.plugIn(rig));
    rig.answerInBackground();
    ProgramRun run(x);
    cable.installIn(run);
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY(answersMore(rig, 2));
    const Operator& op = run.op();
    const QString lost = QStringLiteral("^\\[Rig not responding!\\] Tesmar's Quenda");
    const QString fine = QStringLiteral("^Tesmar's Quenda");
    QCOMPARE(op.findWindow(fine), run.mainWindow());

    // The rig falls silent: the title says so, and keeps saying so while
    // the operator types, which blanks the message line.
    rig.answering = false;
    QCOMPARE(run.waitForWindow(lost), run.mainWindow());
    QVERIFY(op.type(QStringLiteral("12ak1")));
    QVERIFY(waitUntil([&] { return !op.messageLine().text; }, kLogWaitMs));
    QCOMPARE(op.findWindow(lost), run.mainWindow());

    // A contact logged now has no frequency, and the message line says why
    // again; so does the next one.
    QVERIFY(op.type(QStringLiteral("abc85ct")));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    QCOMPARE(bandAndFrequency(run, 1), QString("20,"));
    QVERIFY2(waitUntil([&] { return op.messageLine().text; }, kLogWaitMs),
        qPrintable(op.messageLine().describe()));
    QVERIFY(op.type(keysFor(1, false, {"13", "b", "w3xyz", "99", "mdc"})));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    QCOMPARE(bandAndFrequency(run, 2), QString("20,"));
    QVERIFY2(waitUntil([&] { return op.messageLine().text; }, kLogWaitMs),
        qPrintable(op.messageLine().describe()));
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
    QVERIFY(waitUntil([&] { return !op.messageLine().text; }, kLogWaitMs));
    QVERIFY(run.closeByWindowManager());
}

QTEST_GUILESS_MAIN(TestRigReal)
#include "tst_rig_real.moc"
