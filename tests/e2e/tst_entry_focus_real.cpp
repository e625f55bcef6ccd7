// The entry row keeps the operator's keys, in the real program under an X
// server of its own: a Space after the section leads back into the row, so
// that Enter logs; late contacts typed after the contest, time, date and
// exchange in one stream, are logged; and when a window closes, the next
// keys go where the close leads (the entry row, the window a menu's item
// opens, the box a refused value was typed into), with no window manager
// and under one (openbox), without a click first, also when they come hard
// on the key that closed it, or are typed behind it while the program is
// held.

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
    void aRefusedSettingHasTheKeysAgain_data();
    void aRefusedSettingHasTheKeysAgain();
    void keysAddressedToAWindowThatHasGoneFollowItsClose_data();
    void keysAddressedToAWindowThatHasGoneFollowItsClose();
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

// The windows an operator closes in the middle of a contest, and how.
enum class Close {
    NewLogNo, // File > New, No in the box that asks for YES
    EditContactDone, // Edit Contact, Enter (Done)
    DeleteContactNo, // Delete Contact, N in "Are you sure?"
    DeleteContactYes, // the same, Y: the contact goes
    DeleteContactEsc, // the same, Esc: the box's No
    TuningDone, // Ctrl+G's window, Alt+D (Done)
    CWDone, // Options > Transmit > CW, a click on Done
    CWCloseBox, // the same window, closed by the window manager (Alt+F4)
    ConfigureSpotting, // the menu's Options > DX Spotting > Configure, by its letter
};

void TestEntryFocusReal::keysReachTheRowAfterADialog_data()
{
    QTest::addColumn<Close>("close");
    QTest::addColumn<bool>("windowManager");
    // The program is held, as a busy machine holds it, while the key or
    // click that closes the window and the start of the next exchange are
    // typed: they reach it in one stream, the keys addressed to the closed
    // window. The rest of the exchange is typed once it goes on, and goes on
    // from where the first keys left it.
    QTest::addColumn<bool>("held");
    const struct {
        const char* name;
        Close close;
        bool alsoNotHeld;
        bool onlyWithWindowManager = false; // a close box needs a frame
    } closes[] = {
        {"File > New, No", Close::NewLogNo, true},
        {"Edit Contact, Done", Close::EditContactDone, true},
        {"Delete Contact, No", Close::DeleteContactNo, true},
        {"Delete Contact, Yes", Close::DeleteContactYes, false},
        {"Delete Contact, Esc", Close::DeleteContactEsc, false},
        {"Ctrl+G, Done", Close::TuningDone, false},
        {"CW window, Done", Close::CWDone, false},
        {"CW window, close box", Close::CWCloseBox, false, true},
        {"menu, DX Spotting > Configure", Close::ConfigureSpotting, false},
    };
    for (const auto& c : closes) {
        for (const bool windowManager : {false, true}) {
            if (c.onlyWithWindowManager && !windowManager)
                continue;
            const char* where = windowManager ? "under openbox" : "no window manager";
            if (c.alsoNotHeld)
                QTest::addRow("%s, %s", c.name, where) << c.close << windowManager << false;
            QTest::addRow("%s, held, %s", c.name, where) << c.close << windowManager << true;
        }
    }
}

// Where the operator clicks in the main window on a 1024 x 768 screen, in
// pixels from the top left of its area under the title bar: the first row
// of the recent-contacts list, and the Delete Contact button above it.
const QPoint kFirstListRow(60, 90);
const QPoint kDeleteContact(471, 36);

// The tuning window, which Ctrl+G opens from the entry row.
const QString kTuningWindow = QStringLiteral("Change Frequency and Mode");

// Opens the tuning window and gives it the keyboard: its id, or nothing when
// it did not open or take the keyboard.
QString openTuningWindow(ProgramRun& run)
{
    if (!run.op().keys({QStringLiteral("ctrl+g")}))
        return {};
    const QString tune = run.waitForWindow(kTuningWindow);
    return !tune.isEmpty() && run.op().focus(tune) ? tune : QString();
}

void TestEntryFocusReal::keysReachTheRowAfterADialog()
{
    QFETCH(Close, close);
    QFETCH(bool, windowManager);
    QFETCH(bool, held);
    XServer x;
    QVERIFY2(windowManager ? x.startWithWindowManager() : x.start(), qPrintable(x.failure()));
    ProgramRun run(x);
    const QString failed = run.start(1);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const Operator& op = run.op();

    QStringList logged;
    QString title;
    // The key that closes the window, or the click.
    QStringList closing;
    // Where the close leads, when not to the entry row.
    QString leadsTo;
    switch (close) {
    case Close::NewLogNo: {
        const int shown = run.visibleWindows();
        QVERIFY(op.keys({QStringLiteral("alt+f")}));
        QVERIFY(waitUntil([&] { return run.visibleWindows() > shown; }, kWindowWaitMs));
        QVERIFY(op.keys({QStringLiteral("n")}));
        title = QStringLiteral("^WARNING - Your existing log file will be ERASED!$");
        const QString box = run.waitForWindow(title);
        QVERIFY2(!box.isEmpty(), qPrintable(run.ended()));
        QVERIFY(op.focus(box));
        QVERIFY(op.type(QStringLiteral("no")));
        closing = QStringList {QStringLiteral("key"), QStringLiteral("Return")};
        break;
    }
    case Close::EditContactDone:
    case Close::DeleteContactNo:
    case Close::DeleteContactYes:
    case Close::DeleteContactEsc: {
        // A contact in the list, chosen there: Edit Contact (a right click
        // on the list) and Done, or Delete Contact and an answer.
        QVERIFY(op.type(QStringLiteral("92ak1zzz41ri")));
        QVERIFY(op.keys({QStringLiteral("Return")}));
        logged << QStringLiteral("1,92,A,K1ZZZ,41,RI");
        QCOMPARE(run.waitForContacts(1), logged);
        QVERIFY(op.click(run.mainWindow(), kFirstListRow));
        const bool edit = close == Close::EditContactDone;
        QVERIFY(
            edit ? op.click(run.mainWindow(), kFirstListRow, 3) : op.click(run.mainWindow(), kDeleteContact));
        title = edit ? QStringLiteral("^Edit Contact Entry$") : QStringLiteral("^Are you sure\\?$");
        const QString box = run.waitForWindow(title);
        QVERIFY2(!box.isEmpty(), qPrintable(run.ended()));
        QVERIFY(op.focus(box));
        // Enter in the edit's field is Done; N, Y and Esc answer the box.
        const QString key = edit               ? QStringLiteral("Return")
            : close == Close::DeleteContactNo  ? QStringLiteral("n")
            : close == Close::DeleteContactEsc ? QStringLiteral("Escape")
                                               : QStringLiteral("y");
        closing = QStringList {QStringLiteral("key"), key};
        if (close == Close::DeleteContactYes)
            logged.clear();
        break;
    }
    case Close::TuningDone: {
        title = kTuningWindow;
        QVERIFY2(!openTuningWindow(run).isEmpty(), qPrintable(run.ended()));
        closing = QStringList {QStringLiteral("key"), QStringLiteral("alt+d")};
        break;
    }
    case Close::CWDone:
    case Close::CWCloseBox: {
        QVERIFY(op.keys({QStringLiteral("alt+o"), QStringLiteral("t"), QStringLiteral("c")}));
        title = kCWSettings;
        const QString settings = run.waitForWindow(title);
        QVERIFY2(!settings.isEmpty(), qPrintable(run.ended()));
        QVERIFY(op.focus(settings));
        if (close == Close::CWCloseBox) {
            // openbox closes the active window on Alt+F4 as on a click on
            // its close box: the program is asked to close it.
            closing = QStringList {QStringLiteral("key"), QStringLiteral("alt+F4")};
            break;
        }
        const QPoint done = cwSettingsDone(op, settings);
        closing = QStringList {QStringLiteral("mousemove"), QStringLiteral("--window"), settings,
            QString::number(done.x()), QString::number(done.y()), QStringLiteral("click"),
            QStringLiteral("1")};
        break;
    }
    case Close::ConfigureSpotting: {
        // The menu and its DX Spotting menu open; its Configure item is
        // chosen by its letter, and the keys typed behind it are a command
        // for the cluster, typed into the window the item opens.
        const int shown = run.visibleWindows();
        QVERIFY(op.keys({QStringLiteral("alt+o")}));
        QVERIFY(waitUntil([&] { return run.visibleWindows() > shown; }, kWindowWaitMs));
        QVERIFY(op.keys({QStringLiteral("d")}));
        QVERIFY(waitUntil([&] { return run.visibleWindows() > shown + 1; }, kWindowWaitMs));
        closing = QStringList {QStringLiteral("key"), QStringLiteral("c")};
        leadsTo = kSpottingWindow;
        break;
    }
    }
    // The start of the next exchange, and its rest; a command for the
    // cluster in the spotting window.
    const QString start = leadsTo.isEmpty() ? QStringLiteral("31ak1abc") : QStringLiteral("sh/dx");
    const QString rest = QStringLiteral("85ct");
    if (held) {
        HeldProgram holding(run);
        QVERIFY(holding);
        // xdotool types every word after "type": the closing key comes in a
        // command of its own.
        QVERIFY(op.run(closing
            + QStringList {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), start}));
    } else {
        QVERIFY(op.run(closing));
    }
    if (!title.isEmpty())
        QVERIFY(waitUntil([&] { return op.findWindow(title).isEmpty(); }, kWindowWaitMs));
    // The program has handed the keyboard on: no click, no focus request.
    const QString to = leadsTo.isEmpty() ? run.mainWindow() : run.waitForWindow(leadsTo);
    QVERIFY2(!to.isEmpty(), qPrintable(run.ended()));
    QVERIFY(op.waitForKeyboard(to));

    // The contact has gone from the file before the next one is logged.
    if (close == Close::DeleteContactYes)
        QVERIFY(waitUntil([&] { return run.contacts().isEmpty(); }, kLogWaitMs));
    if (!leadsTo.isEmpty()) {
        // None of the command reached the entry row: an exchange typed
        // there now is logged as it is typed.
        QVERIFY(op.focus(run.mainWindow()));
        QVERIFY(op.type(QStringLiteral("31ak1abc")));
    } else if (!held) {
        QVERIFY(op.type(start));
    }
    QVERIFY(op.type(rest));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    logged << QStringLiteral("%1,31,A,K1ABC,85,CT").arg(logged.size() + 1);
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
    const QString tune = openTuningWindow(run);
    QVERIFY2(!tune.isEmpty(), qPrintable(run.ended()));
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
    // The keys of the stream followed the close. Enter, typed after it, goes
    // wherever the server's keyboard is then: under a window manager the
    // program can only ask it for the main window, and until it has given
    // it (long after the close on a busy machine) the server gives the keys
    // to no window of the program. He presses Enter once the row has it.
    QVERIFY(op.waitForKeyboard(run.mainWindow()));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    QCOMPARE(run.waitForContacts(1), QStringList({QStringLiteral("1,81,B,K1ABC,41,RI")}));
    QVERIFY(op.findWindow(kTuningWindow).isEmpty());
}

void TestEntryFocusReal::aRefusedSettingHasTheKeysAgain_data()
{
    addWindowManagerRows();
}

// A value refused as the operator leaves its box: after the refusal's OK the
// box has the keys again, its text selected, and what he types, hard on the
// OK or after it, is the new value.
void TestEntryFocusReal::aRefusedSettingHasTheKeysAgain()
{
    QFETCH(bool, windowManager);
    XServer x;
    QVERIFY2(windowManager ? x.startWithWindowManager() : x.start(), qPrintable(x.failure()));
    ProgramRun run(x);
    // No keying line: the serial port box holds 0. Port 31, typed in the
    // end, is a pseudo-terminal, which the window opens as the box is left.
    run.files[QStringLiteral("cw.txt")] = cwFile("E", 0, 20, 0);
    testing::PseudoTerminal pty;
    QVERIFY(pty.isOpen());
    run.environment[QStringLiteral("QUENDA_COM31")] = pty.devicePath();
    const QString failed = run.start(1);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const Operator& op = run.op();

    QVERIFY(op.keys({QStringLiteral("alt+o"), QStringLiteral("t"), QStringLiteral("c")}));
    const QString settings = run.waitForWindow(kCWSettings);
    QVERIFY2(!settings.isEmpty(), qPrintable(run.ended()));
    QVERIFY(op.focus(settings));
    // The serial port box, in the keying options' frame; 999 is no port,
    // and Tab leaves the box.
    QVERIFY(op.click(settings, cwSettingsPoint(op, settings, 5520 + 1560 + 450, 120 + 840 + 142)));
    QVERIFY(op.type(QStringLiteral("999")));
    QVERIFY(op.keys({QStringLiteral("Tab")}));
    const QString title = QStringLiteral("^Invalid setting\\.$");
    const QString refusal = run.waitForWindow(title);
    QVERIFY2(!refusal.isEmpty(), qPrintable(run.ended()));
    QVERIFY(op.focus(refusal));
    {
        HeldProgram holding(run);
        QVERIFY(holding);
        QVERIFY(op.run({QStringLiteral("key"), QStringLiteral("Return"), QStringLiteral("type"),
            QStringLiteral("--delay"), QStringLiteral("15"), QStringLiteral("3")}));
    }
    QVERIFY(waitUntil([&] { return op.findWindow(title).isEmpty(); }, kWindowWaitMs));
    QVERIFY(op.waitForKeyboard(settings));
    QVERIFY(op.type(QStringLiteral("1")));
    QVERIFY(op.click(settings, cwSettingsDone(op, settings)));
    QVERIFY(waitUntil([&] { return op.findWindow(kCWSettings).isEmpty(); }, kWindowWaitMs));
    // The port, saved with the other CW settings, is the one typed again.
    QFile saved(run.file(QStringLiteral("cw.txt")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().split('\n').value(9).trimmed(), QByteArray("\"31\""));
}

void TestEntryFocusReal::keysAddressedToAWindowThatHasGoneFollowItsClose_data()
{
    addWindowManagerRows();
}

// The window server addresses a key to the window that has the keyboard as
// it is typed. On a busy machine the program may take in the keys typed hard
// on a close only after the closed window is gone (Ctrl+G's window is
// unloaded as it closes): the keys still name it. Such keys are made here
// as the server makes them, named for the window that has gone, and they
// must reach the entry row as the close led there.
void TestEntryFocusReal::keysAddressedToAWindowThatHasGoneFollowItsClose()
{
    QFETCH(bool, windowManager);
    XServer x;
    QVERIFY2(windowManager ? x.startWithWindowManager() : x.start(), qPrintable(x.failure()));
    ProgramRun run(x);
    const QString failed = run.start(1);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const Operator& op = run.op();

    const QString tune = openTuningWindow(run);
    QVERIFY2(!tune.isEmpty(), qPrintable(run.ended()));
    QVERIFY(op.keys({QStringLiteral("alt+d")}));
    XDisplay display(x.display());
    QVERIFY2(display, qPrintable(display.failure()));
    const Window gone = tune.toULong();
    QVERIFY(waitUntil(
        [&] {
            XWindowAttributes attributes;
            XGetWindowAttributes(display.get(), gone, &attributes);
            return !display.sync() && display.error() == BadWindow;
        },
        kWindowWaitMs));

    // Sent to the main window, which the server delivers them to, each
    // naming the window that has gone as the one it was typed into.
    const Window main = run.mainWindow().toULong();
    const auto typeInto = [&](const char* keysym) {
        XKeyEvent key {};
        key.display = display.get();
        key.window = gone;
        key.root = display.root();
        key.time = CurrentTime;
        key.same_screen = True;
        key.keycode = XKeysymToKeycode(display.get(), XStringToKeysym(keysym));
        for (const int type : {KeyPress, KeyRelease}) {
            key.type = type;
            XSendEvent(display.get(), main, False, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                reinterpret_cast<XEvent*>(&key));
        }
    };
    for (const QChar c : QStringLiteral("81bk1abc41ri"))
        typeInto(QString(c).toLatin1().constData());
    typeInto("Return");
    QVERIFY2(display.sync(), qPrintable(display.failure()));
    QCOMPARE(run.waitForContacts(1), QStringList({QStringLiteral("1,81,B,K1ABC,41,RI")}));
}

QTEST_MAIN(TestEntryFocusReal)
#include "tst_entry_focus_real.moc"
