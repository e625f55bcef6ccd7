// The entry row keeps the operator's keys, in the real program under an X
// server of its own: a Space after the section leads back into the row, so
// that Enter logs; and when a dialog closes, the next keys reach the entry
// row again, with no window manager and under one (openbox), without a
// click on the main window first.

#include "e2e/real_program.h"

using namespace e2e;

class TestEntryFocusReal : public QObject {
    Q_OBJECT
private slots:
    void spaceAfterTheSectionThenEnterLogs_data();
    void spaceAfterTheSectionThenEnterLogs();
    void keysReachTheRowAfterADialog_data();
    void keysReachTheRowAfterADialog();
};

void TestEntryFocusReal::spaceAfterTheSectionThenEnterLogs_data()
{
    QTest::addColumn<int>("tabOrder");
    QTest::addColumn<QString>("keys");
    // A Space after every field, as many contesters type, and one more:
    // none of them loses what was typed.
    QTest::newRow("Begin in # Field") << 1 << QStringLiteral("92Ak1zzz41ri ");
    QTest::newRow("Begin in # Field, two Spaces") << 1 << QStringLiteral("92Ak1zzz41ri  ");
    QTest::newRow("Begin in Call Field") << 2 << QStringLiteral("k1zzz92A41ri ");
}

void TestEntryFocusReal::spaceAfterTheSectionThenEnterLogs()
{
    QFETCH(int, tabOrder);
    QFETCH(QString, keys);
    XServer x;
    QVERIFY2(x.start(), qPrintable(x.failure()));
    ProgramRun run(x);
    const QString failed = run.start(tabOrder);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(run.op().type(keys));
    QVERIFY(run.op().keys({QStringLiteral("Return")}));
    QCOMPARE(run.waitForContacts(1), QStringList {QStringLiteral("1,92,A,K1ZZZ,41,RI")});
}

void TestEntryFocusReal::keysReachTheRowAfterADialog_data()
{
    QTest::addColumn<bool>("windowManager");
    QTest::newRow("no window manager") << false;
    QTest::newRow("under openbox") << true;
}

void TestEntryFocusReal::keysReachTheRowAfterADialog()
{
    QFETCH(bool, windowManager);
    XServer x;
    QVERIFY2(windowManager ? x.startWithWindowManager() : x.start(), qPrintable(x.failure()));
    ProgramRun run(x);
    const QString failed = run.start(1);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const Operator& op = run.op();

    // File > New, and No in the box that asks for YES: the log stays.
    const int shown = run.visibleWindows();
    QVERIFY(op.keys({QStringLiteral("alt+f")}));
    QVERIFY(waitUntil([&] { return run.visibleWindows() > shown; }, kWindowWaitMs));
    QVERIFY(op.keys({QStringLiteral("n")}));
    const QString box
        = run.waitForWindow(QStringLiteral("^WARNING - Your existing log file will be ERASED!$"));
    QVERIFY2(!box.isEmpty(), qPrintable(run.ended()));
    QVERIFY(op.focus(box));
    QVERIFY(op.type(QStringLiteral("no")));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    QVERIFY(waitUntil([&] { return op.findWindow(QStringLiteral("^WARNING - Your existing log")).isEmpty(); },
        kWindowWaitMs));
    // The program has handed the keyboard back: no click, no focus request.
    QVERIFY(waitUntil(
        [&] {
            QString focused;
            return op.run({QStringLiteral("getwindowfocus")}, &focused) && focused == run.mainWindow();
        },
        kFocusWaitMs));

    QVERIFY(op.type(QStringLiteral("81bk1abc41ri")));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    QCOMPARE(run.waitForContacts(1), QStringList {QStringLiteral("1,81,B,K1ABC,41,RI")});
}

QTEST_MAIN(TestEntryFocusReal)
#include "tst_entry_focus_real.moc"
