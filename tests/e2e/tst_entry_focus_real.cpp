// The entry row keeps the operator's keys, in the real program under an X
// server of its own: a Space after the section leads back into the row, so
// that Enter logs; late contacts typed after the contest, time, date and
// exchange in one stream, are logged; and when a dialog closes, the next
// keys reach the entry row again, with no window manager and under one
// (openbox), without a click on the main window first, also when they come
// hard on the key that closed it, or are typed behind it while the program
// is held.

#include "e2e/real_program.h"

#include <optional>

using namespace e2e;

class TestEntryFocusReal : public QObject {
    Q_OBJECT
private slots:
    void spaceAfterTheSectionThenEnterLogs_data();
    void spaceAfterTheSectionThenEnterLogs();
    void lateContactsTypedAsOneStream_data();
    void lateContactsTypedAsOneStream();
    void keysReachTheRowAfterADialog_data();
    void keysReachTheRowAfterADialog();
    void keysTypedAsTheTuningWindowClosesReachTheRow_data();
    void keysTypedAsTheTuningWindowClosesReachTheRow();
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

void TestEntryFocusReal::lateContactsTypedAsOneStream_data()
{
    QTest::addColumn<int>("tabOrder");
    QTest::addColumn<bool>("windowManager");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // After a contact the keys are back in the exchange; the second one
    // ends with its time (a Space after the section leads there) and keeps
    // the first one's date.
    QTest::newRow("Begin in # Field, no window manager")
        << 1 << false << QStringLiteral("1430 12/12/2026 21aw6aaa40sv")
        << QStringLiteral("22ak7bbb41az 1435");
    QTest::newRow("Begin in # Field, under openbox")
        << 1 << true << QStringLiteral("1430 12/12/2026 21aw6aaa40sv") << QStringLiteral("22ak7bbb41az 1435");
    QTest::newRow("Begin in Call Field, no window manager")
        << 2 << false << QStringLiteral("1430 12/12/2026 w6aaa21a40sv")
        << QStringLiteral("k7bbb22a41az 1435");
}

// The post-contest time field on a 1024 x 768 screen, in pixels from the top
// left of the main window's area under the title bar.
const QPoint kPostContestTime(93, 476);

void TestEntryFocusReal::lateContactsTypedAsOneStream()
{
    QFETCH(int, tabOrder);
    QFETCH(bool, windowManager);
    QFETCH(QString, first);
    QFETCH(QString, second);
    XServer x;
    QVERIFY2(windowManager ? x.startWithWindowManager() : x.start(), qPrintable(x.failure()));
    ProgramRun run(x);
    const QString failed = run.start(tabOrder);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const Operator& op = run.op();

    // Log "Time On", then Options > Post Contest Mode; the keys for the
    // menu wait until it is open, the click until it has closed.
    QVERIFY(op.keys({QStringLiteral("alt+l")}));
    QVERIFY(
        waitUntil([&] { return QFileInfo(run.file(QStringLiteral("nsonoff.txt"))).size() > 0; }, kLogWaitMs));
    const int closed = run.visibleWindows();
    QVERIFY(op.keys({QStringLiteral("alt+o")}));
    QVERIFY(waitUntil([&] { return run.visibleWindows() > closed; }, kWindowWaitMs));
    QVERIFY(op.keys({QStringLiteral("p")}));
    QVERIFY(waitUntil([&] { return run.visibleWindows() <= closed; }, kWindowWaitMs));

    // The first late contact begins with a click in the time field; after
    // Enter the keys are in the exchange's first field for the next one.
    QVERIFY(op.click(run.mainWindow(), kPostContestTime));
    QVERIFY(op.type(first));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    QCOMPARE(run.waitForContacts(1).size(), 1);
    QVERIFY(op.type(second));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    run.waitForContacts(2);
    QStringList logged;
    for (const QStringList& r : run.records())
        logged << r.mid(0, 8).join(',');
    QCOMPARE(logged,
        QStringList({QStringLiteral("1,21,A,W6AAA,40,SV,2026/12/12,14:30"),
            QStringLiteral("2,22,A,K7BBB,41,AZ,2026/12/12,14:35")}));
}

// The dialogs an operator closes in the middle of a contest.
enum class Dialog { NewLogNo, EditContactDone, DeleteContactNo };

void TestEntryFocusReal::keysReachTheRowAfterADialog_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<bool>("windowManager");
    // The program is held while the key that closes the dialog and the next
    // exchange are typed, as a busy machine holds it: they reach it in one
    // stream, the exchange addressed to the dialog.
    QTest::addColumn<bool>("typedBehind");
    const struct {
        const char* name;
        Dialog dialog;
    } dialogs[] = {
        {"File > New, No", Dialog::NewLogNo},
        {"Edit Contact, Done", Dialog::EditContactDone},
        {"Delete Contact, No", Dialog::DeleteContactNo},
    };
    for (const auto& d : dialogs) {
        QTest::addRow("%s, no window manager", d.name) << d.dialog << false << false;
        QTest::addRow("%s, under openbox", d.name) << d.dialog << true << false;
        QTest::addRow("%s, typed behind, no window manager", d.name) << d.dialog << false << true;
        QTest::addRow("%s, typed behind, under openbox", d.name) << d.dialog << true << true;
    }
}

// Where the operator clicks in the main window on a 1024 x 768 screen, in
// pixels from the top left of its area under the title bar: the first row
// of the recent-contacts list, and the Delete Contact button above it.
const QPoint kFirstListRow(60, 90);
const QPoint kDeleteContact(471, 36);

void TestEntryFocusReal::keysReachTheRowAfterADialog()
{
    QFETCH(Dialog, dialog);
    QFETCH(bool, windowManager);
    QFETCH(bool, typedBehind);
    XServer x;
    QVERIFY2(windowManager ? x.startWithWindowManager() : x.start(), qPrintable(x.failure()));
    ProgramRun run(x);
    const QString failed = run.start(1);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const Operator& op = run.op();

    QStringList logged;
    QString title;
    // The key that closes the dialog.
    QString closing;
    if (dialog == Dialog::NewLogNo) {
        // File > New, and No in the box that asks for YES: the log stays.
        const int shown = run.visibleWindows();
        QVERIFY(op.keys({QStringLiteral("alt+f")}));
        QVERIFY(waitUntil([&] { return run.visibleWindows() > shown; }, kWindowWaitMs));
        QVERIFY(op.keys({QStringLiteral("n")}));
        title = QStringLiteral("^WARNING - Your existing log file will be ERASED!$");
        const QString box = run.waitForWindow(title);
        QVERIFY2(!box.isEmpty(), qPrintable(run.ended()));
        QVERIFY(op.focus(box));
        QVERIFY(op.type(QStringLiteral("no")));
        closing = QStringLiteral("Return");
    } else {
        // A contact in the list, chosen there: Edit Contact (a right click
        // on the list) and Done, or Delete Contact and No.
        QVERIFY(op.type(QStringLiteral("92ak1zzz41ri")));
        QVERIFY(op.keys({QStringLiteral("Return")}));
        logged << QStringLiteral("1,92,A,K1ZZZ,41,RI");
        QCOMPARE(run.waitForContacts(1), logged);
        QVERIFY(op.click(run.mainWindow(), kFirstListRow));
        const bool edit = dialog == Dialog::EditContactDone;
        QVERIFY(
            edit ? op.click(run.mainWindow(), kFirstListRow, 3) : op.click(run.mainWindow(), kDeleteContact));
        title = edit ? QStringLiteral("^Edit Contact Entry$") : QStringLiteral("^Are you sure\\?$");
        const QString box = run.waitForWindow(title);
        QVERIFY2(!box.isEmpty(), qPrintable(run.ended()));
        QVERIFY(op.focus(box));
        // Enter in the edit's field is Done; N is the box's No.
        closing = edit ? QStringLiteral("Return") : QStringLiteral("n");
    }
    const QString exchange = QStringLiteral("81bk1abc41ri");
    if (typedBehind) {
        HeldProgram held(run);
        QVERIFY(held);
        // xdotool types every word after "type": Enter comes in a call of
        // its own.
        QVERIFY(op.run({QStringLiteral("key"), closing, QStringLiteral("type"), QStringLiteral("--delay"),
            QStringLiteral("15"), exchange}));
    } else {
        QVERIFY(op.keys({closing}));
    }
    QVERIFY(waitUntil([&] { return op.findWindow(title).isEmpty(); }, kWindowWaitMs));
    // The program has handed the keyboard back: no click, no focus request.
    QVERIFY(waitUntil(
        [&] {
            QString focused;
            return op.run({QStringLiteral("getwindowfocus")}, &focused) && focused == run.mainWindow();
        },
        kFocusWaitMs));

    if (!typedBehind)
        QVERIFY(op.type(exchange));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    logged << QStringLiteral("%1,81,B,K1ABC,41,RI").arg(logged.size() + 1);
    QCOMPARE(run.waitForContacts(int(logged.size())), logged);
}

void TestEntryFocusReal::keysTypedAsTheTuningWindowClosesReachTheRow_data()
{
    QTest::addColumn<bool>("windowManager");
    // Held while the keys are typed, as a busy machine holds the program:
    // they reach it in one stream, all addressed to the tuning window.
    QTest::addColumn<bool>("held");
    QTest::newRow("no window manager") << false << false;
    QTest::newRow("under openbox") << true << false;
    QTest::newRow("held, no window manager") << false << true;
    QTest::newRow("held, under openbox") << true << true;
}

void TestEntryFocusReal::keysTypedAsTheTuningWindowClosesReachTheRow()
{
    QFETCH(bool, windowManager);
    QFETCH(bool, held);
    XServer x;
    QVERIFY2(windowManager ? x.startWithWindowManager() : x.start(), qPrintable(x.failure()));
    ProgramRun run(x);
    const QString failed = run.start(1);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const Operator& op = run.op();

    // Ctrl+G, then Alt+D (Done) and the next exchange in one stream of keys,
    // as a fast operator types them: no key may go into the closing window.
    QVERIFY(op.keys({QStringLiteral("ctrl+g")}));
    const QString title = QStringLiteral("Change Frequency and Mode");
    const QString tune = run.waitForWindow(title);
    QVERIFY2(!tune.isEmpty(), qPrintable(run.ended()));
    QVERIFY(op.focus(tune));
    // xdotool types every word after "type": Enter comes in a call of its own.
    {
        std::optional<HeldProgram> holding;
        if (held) {
            holding.emplace(run);
            QVERIFY(*holding);
        }
        QVERIFY(op.run({QStringLiteral("key"), QStringLiteral("alt+d"), QStringLiteral("type"),
            QStringLiteral("--delay"), QStringLiteral("15"), QStringLiteral("81bk1abc41ri")}));
    }
    QVERIFY(op.keys({QStringLiteral("Return")}));
    QCOMPARE(run.waitForContacts(1), QStringList({QStringLiteral("1,81,B,K1ABC,41,RI")}));
    QVERIFY(op.findWindow(title).isEmpty());
}

QTEST_MAIN(TestEntryFocusReal)
#include "tst_entry_focus_real.moc"
