// A tune that fails while the operator types the exchange after a spot
// click, in the real program under an X server of its own with no window
// manager: a Kenwood on a pseudo-terminal whose port goes away, or stops
// sending, and a telnet cluster on 127.0.0.1 whose spot is clicked in the
// list. The contact is logged as typed, on the band the rig stayed on; the
// failure is told by one notice that takes none of the keys, is not closed
// by them, and stands on the screen when the typing is done.
// With the rig lost, a notice and a longer one that replaces it stand whole
// with their frame in the main window and on the screen, with no window
// manager and under openbox.
// What only the real program shows: the notice arrives from the program's
// own event loop between the operator's keys, and where the keyboard goes
// then is decided by the X server, not by Qt's offscreen stand-in; the frame
// is the window manager's, drawn after the notice appears.

#include "e2e/real_program.h"
#include "e2e/spot_list_screen.h"
#include "e2e/window_on_server.h"

#include "support/fake_cluster.h"
#include "support/spot_lines.h"

#include <QDir>
#include <QProcess>
#include <optional>

// After Qt's headers, as the X library's own are.
#include <X11/XKBlib.h>

using namespace e2e;

namespace {

const QString kNotice = QStringLiteral("^Error Changing Frequency$");
// The marks of a rig that counts as lost, at the start of the main window's
// title.
const QString kRigLost = QStringLiteral("^\\[Rig (port failed|not responding)!\\] ");

// How long the screen is watched after the notice for a second one: longer
// than the port's 2 s limit on a change and than the 2 s of silence after
// which a rig counts as lost, so that whatever a failure could still bring
// has come.
constexpr int kQuietAfterNoticeMs = 3000;
// The bells the X server rings from now on, whoever asks for them: the
// program rings one with each notice it shows.
class BellCount {
public:
    explicit BellCount(const QString& display)
        : d_(display)
    {
        int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        listening_ = d_ && XkbQueryExtension(d_.get(), &opcode, &event_, &error, &major, &minor)
            && XkbSelectEvents(d_.get(), XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask) && d_.sync();
    }

    // The bells rung so far; -1 when the server tells none.
    int rung()
    {
        if (!listening_)
            return -1;
        // A round trip first: every bell rung before it has been told.
        if (!d_.sync())
            return -1;
        while (XPending(d_.get()) > 0) {
            XEvent e {};
            XNextEvent(d_.get(), &e);
            if (e.type == event_ && reinterpret_cast<const XkbEvent&>(e).any.xkb_type == XkbBellNotify)
                ++rung_;
        }
        return rung_;
    }

private:
    XDisplay d_;
    bool listening_ = false;
    int event_ = 0;
    int rung_ = 0;
};

// The visible windows of the program whose title matches `title`, or all of
// them (its open menus among them) when `title` is empty.
QStringList programWindows(const Operator& op, const QString& title = {})
{
    QString out;
    const QStringList by = title.isEmpty() ? QStringList {QStringLiteral("--class"), QStringLiteral("quenda")}
                                           : QStringList {QStringLiteral("--name"), title};
    if (!op.run(QStringList {QStringLiteral("search"), QStringLiteral("--onlyvisible")} + by, &out))
        return {};
    QStringList ids = out.split('\n', Qt::SkipEmptyParts);
    ids.sort();
    return ids;
}

// The program's visible windows by their titles, for a failure's message.
QString describeWindows(const Operator& op)
{
    QStringList named;
    for (const QString& id : programWindows(op)) {
        QString title;
        op.run({QStringLiteral("getwindowname"), id}, &title);
        named << QStringLiteral("\"%1\"").arg(title);
    }
    return named.join(QStringLiteral(", "));
}

QString focusedWindow(const Operator& op)
{
    QString focused;
    return op.run({QStringLiteral("getwindowfocus")}, &focused) ? focused : QString();
}

} // namespace

class TestRigNoticeReal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void failedTuneLeavesTheExchangeToTheOperator_data();
    void failedTuneLeavesTheExchangeToTheOperator();
    void replacedNoticeStaysWholeOnTheScreen_data();
    void replacedNoticeStaysWholeOnTheScreen();
    void twoClicksThatFailLeaveTheRigsBand_data();
    void twoClicksThatFailLeaveTheRigsBand();

private:
    // The middle of the spot list's first row, found on a settled screen
    // that shows no closed window; nothing, with the reason in `why`, when
    // none such came.
    std::optional<QPoint> firstSpotRow(const ProgramRun& run, QString* why) const;
    // The screen, saved beside the test's log for a failure's message.
    QString saveScreen(const QString& what) const { return saveScreen(x, what); }
    static QString saveScreen(const XServer& server, const QString& what);

    XServer x;
};

enum class Fault { PortGoesAway, PortStopsSending };

void TestRigNoticeReal::initTestCase()
{
    const QString missing = prepare(x);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

std::optional<QPoint> TestRigNoticeReal::firstSpotRow(const ProgramRun& run, QString* why) const
{
    SettledSpotList spots(run, x.display());
    if (!waitUntil([&] { return spots.look(); }, kWindowWaitMs)) {
        *why = QStringLiteral("no settled spot list on the screen: %1; screen in %2")
                   .arg(spots.why(), saveScreen(QStringLiteral("list")));
        return std::nullopt;
    }
    return spotRowPoint(spots.list(), 0);
}

QString TestRigNoticeReal::saveScreen(const XServer& server, const QString& what)
{
    const QString path = QDir::current().filePath(
        QStringLiteral("tst_rig_notice_real-%1-%2.png").arg(what).arg(QCoreApplication::applicationPid()));
    return ScreenShot(server.display()).save(path) ? path : QStringLiteral("(not saved)");
}

void TestRigNoticeReal::failedTuneLeavesTheExchangeToTheOperator_data()
{
    QTest::addColumn<Fault>("fault");
    // The rig is unplugged: the program has found it lost before the click,
    // which then sends nothing.
    QTest::newRow("port goes away") << Fault::PortGoesAway;
    // The rig's side stops reading and holds the line: the next write meets
    // it and the port fails. That is the click's own first frame, unless a
    // poll came first; either way the change fails while the exchange is
    // being typed.
    QTest::newRow("port stops sending") << Fault::PortStopsSending;
}

void TestRigNoticeReal::failedTuneLeavesTheExchangeToTheOperator()
{
    QFETCH(Fault, fault);
    // One spot: W1ZZZ on 20 m, the only row of the list.
    testing::FakeCluster cluster;
    QVERIFY(cluster.isListening());
    constexpr int kNoMoreSpotsMs = 3600 * 1000;
    cluster.stream(
        [](int) { return testing::clusterSpotLine(QStringLiteral("W1ZZZ"), QStringLiteral("14025.0")); },
        kNoMoreSpotsMs);
    RigCable cable;
    testing::FakeRig rig(testing::FakeRig::Family::Kenwood, 0);
    rig.hertz = 7030000;
    ProgramRun run(x);
    // The band plan the program ships with, as an operator has it: the
    // click sends the plan's mode for the spot (CW) before its frequency.
    QFile plan(QStringLiteral(QUENDA_SEED_DIR "/BandPlan.txt"));
    QVERIFY(plan.open(QIODevice::ReadOnly));
    run.files[QStringLiteral("BandPlan.txt")] = plan.readAll();
    // "Time On" logged: from now on every bell is a notice's.
    const QString started = startOnSpots(run, cable, rig, cluster, true, 1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    const Operator& op = run.op();
    QString why;
    const std::optional<QPoint> spot = firstSpotRow(run, &why);
    QVERIFY2(spot, qPrintable(why));

    if (fault == Fault::PortGoesAway) {
        rig.hangUp();
        QVERIFY2(waitUntil([&] { return run.mainWindowTitle().contains(QRegularExpression(kRigLost)); },
                     kWindowWaitMs),
            qPrintable(run.mainWindowTitle()));
    }
    BellCount bells(x.display());
    QCOMPARE(bells.rung(), 0);

    // Serial 1 and precedence A.
    QVERIFY(op.type(QStringLiteral("1a")));
    if (fault == Fault::PortStopsSending) {
        // Held just after a poll was answered, the line is met by the click's
        // own frame unless the click takes longer than the gap to the next
        // poll.
        QVERIFY(answersMore(rig, 1));
        QVERIFY(rig.holdOutput());
    }
    // The click enters the call and goes on to the check; the check and the
    // section follow at once, in the same stream of events as the click.
    // The failure is told while they are being typed, or just after.
    QVERIFY(op.run({QStringLiteral("mousemove"), QString::number(spot->x()), QString::number(spot->y()),
        QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("key"), QStringLiteral("--delay"),
        QStringLiteral("15"), QStringLiteral("8"), QStringLiteral("5"), QStringLiteral("Tab"),
        QStringLiteral("c"), QStringLiteral("t")}));
    QVERIFY2(!run.waitForWindow(kNotice).isEmpty(),
        qPrintable(QStringLiteral("no notice; the program's windows: %1; screen in %2%3")
                       .arg(describeWindows(op), saveScreen(QStringLiteral("notice")), run.ended())));
    QVERIFY(op.keys({QStringLiteral("Return")}));

    // Logged as typed, on the band the rig stayed on, with no frequency: the
    // rig no longer tells one.
    const QString expected = loggedAs(1, {"1", "a", "w1zzz", "85", "ct"});
    if (run.waitForContacts(1) != QStringList {expected})
        QFAIL(
            qPrintable(QStringLiteral("logged \"%1\", not \"%2\"; the program's windows: %3; screen in %4%5")
                           .arg(run.contacts().join('|'), expected, describeWindows(op),
                               saveScreen(QStringLiteral("logged")), run.ended())));
    QCOMPARE(bandAndFrequency(run, 1), QStringLiteral("40,"));

    // One notice, standing after the Enter; the keyboard is the main
    // window's, and no other window came.
    const QStringList notice = programWindows(op, kNotice);
    QCOMPARE(notice.size(), 1);
    QCOMPARE(focusedWindow(op), run.mainWindow());
    // Clear of the entry row, which runs across the left three fifths of
    // the main window a little below its middle, with the message line and
    // the spot list under it: the notice must not hide what is typed.
    const QRect main = op.windowGeometry(run.mainWindow());
    const QRect box = op.windowGeometry(notice.first());
    QVERIFY2(!main.isEmpty() && !box.isEmpty()
            && (box.left() >= main.left() + main.width() * 3 / 5
                || box.bottom() < main.top() + main.height() * 2 / 5),
        qPrintable(QStringLiteral("the notice at %1 covers the entry row of the main window at %2")
                       .arg(describe(box), describe(main))));
    const QStringList shown = programWindows(op);
    QCOMPARE(shown, (QStringList {run.mainWindow(), notice.first()}));

    // Nothing more comes of the click: no window is added or taken away, and
    // the one bell rung is the notice's (a second notice would take the
    // first one's place, and ring again).
    const bool changed = waitUntil([&] { return programWindows(op) != shown; }, kQuietAfterNoticeMs);
    QVERIFY2(!changed,
        qPrintable(QStringLiteral("the program's windows went from %1 to %2")
                       .arg(shown.join(','), describeWindows(op))));
    QCOMPARE(bells.rung(), 1);
    QCOMPARE(focusedWindow(op), run.mainWindow());

    // The row is empty and has the keys: the next exchange, typed while the
    // notice stands, is logged as typed, on the same band.
    QVERIFY(op.type(keysFor(1, false, {"2", "b", "k1abc", "99", "mdc"})));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    QCOMPARE(run.waitForContacts(2), (QStringList {expected, loggedAs(2, {"2", "b", "k1abc", "99", "mdc"})}));
    QCOMPARE(run.records().last().value(8), QStringLiteral("40"));
    QCOMPARE(programWindows(op, kNotice), notice);
    QVERIFY(run.closeByWindowManager());
}

void TestRigNoticeReal::replacedNoticeStaysWholeOnTheScreen_data()
{
    QTest::addColumn<bool>("windowManager");
    QTest::newRow("no window manager") << false;
    // Its frame counts: a title bar above the box, borders around it.
    QTest::newRow("under openbox") << true;
}

// With the rig lost, a frequency typed in the tuning window (Ctrl+G) brings
// a notice, and one of its mode buttons a longer one in its place: on a
// large screen, the main window at its full size, each stands whole with its
// frame inside the main window and the screen's work area, and the tuning
// window keeps the keyboard.
void TestRigNoticeReal::replacedNoticeStaysWholeOnTheScreen()
{
    QFETCH(bool, windowManager);
    const QSize screen(1280, 1024);
    XServer server;
    server.setScreenSize(screen);
    QVERIFY2(windowManager ? server.startWithWindowManager() : server.start(), qPrintable(server.failure()));
    RigCable cable;
    testing::FakeRig rig(testing::FakeRig::Family::Kenwood, 0);
    rig.hertz = 7030000;
    ProgramRun run(server);
    const QString started = cable.startPolling(run, rig);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY(answersMore(rig, 2));
    const Operator& op = run.op();
    rig.hangUp();
    QVERIFY2(waitUntil(
                 [&] { return run.mainWindowTitle().contains(QRegularExpression(kRigLost)); }, kWindowWaitMs),
        qPrintable(run.mainWindowTitle()));

    QVERIFY(op.keys({QStringLiteral("ctrl+g")}));
    const QString tuning
        = run.waitForWindow(QStringLiteral("^ Change Frequency and Mode \\(Ctrl G \\(Go\\)\\)$"));
    QVERIFY2(!tuning.isEmpty(), qPrintable(QStringLiteral("no tuning window") + run.ended()));
    QVERIFY(op.focus(tuning));

    const QString display = server.display();
    const QRect area = netWorkArea(display).value_or(QRect(QPoint(0, 0), screen));
    std::optional<OnTheServer> main;
    std::optional<OnTheServer> notice;
    QString noticeId;
    // Waits for the notice titled `title`, wider than `widerThan`, to stand
    // whole in the main window and the work area; the reason when it never
    // does, with the screen saved as `shot`.
    const auto standsWhole = [&](const QString& title, int widerThan, const QString& shot) {
        const bool whole = waitUntil(
            [&] {
                const QStringList shown = programWindows(op, title);
                noticeId = shown.size() == 1 ? shown.first() : QString();
                if (noticeId.isEmpty())
                    return false;
                main = onTheServer(display, WId(run.mainWindow().toULong()));
                notice = onTheServer(display, WId(noticeId.toULong()));
                return main && notice && (!windowManager || notice->frame)
                    && notice->inside.width() > widerThan && area.contains(notice->outside())
                    && main->inside.contains(notice->outside());
            },
            kWindowWaitMs);
        if (whole)
            return QString();
        return QStringLiteral(
            "the notice \"%1\" (%2) does not stand whole in the main window (%3) and the work "
            "area (%4); screen in %5%6")
            .arg(title, describe(notice), describe(main), describe(area), saveScreen(server, shot),
                run.ended());
    };

    // Enter runs Go.
    QVERIFY(op.type(QStringLiteral("14.025")));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    QString fault = standsWhole(QStringLiteral("^Error Changing Frequency$"), 0, QStringLiteral("first"));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const QString first = noticeId;
    const int firstWidth = notice->inside.width();
    QCOMPARE(focusedWindow(op), tuning);

    // CW: a mode the rig cannot be told either, in a longer text.
    QVERIFY(op.keys({QStringLiteral("alt+c")}));
    fault = standsWhole(QStringLiteral("^Error Changing Mode$"), firstWidth, QStringLiteral("replaced"));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(noticeId, first);
    QCOMPARE(programWindows(op, kNotice), QStringList());
    QCOMPARE(focusedWindow(op), tuning);

    // Done, and the program closes as ever.
    QVERIFY(op.keys({QStringLiteral("alt+d")}));
    QVERIFY(waitUntil([&] { return op.isShown(tuning) == Operator::Shown::No; }, kWindowWaitMs));
    QVERIFY(run.closeByWindowManager());
}

// Two spots clicked one after the other, each followed at once by the rest
// of its exchange and Enter, while an Elecraft waits out the pause before
// the first one's frequency; the rig's cable is pulled in the second one's
// pause. Neither frequency reached the rig: both contacts went on a band it
// never reached (the notice names them, for Edit Contact), and the next one
// goes on 40 m, where the rig stayed.
// Or the cable is pulled in the first one's pause, and the second spot is
// clicked while the notice naming the first contact stands: the notice that
// takes its place, telling that the rig was not tuned, still names it.
void TestRigNoticeReal::twoClicksThatFailLeaveTheRigsBand_data()
{
    QTest::addColumn<bool>("windowManager");
    QTest::addColumn<bool>("secondAfterNotice");
    QTest::newRow("no window manager") << false << false;
    QTest::newRow("under openbox") << true << false;
    QTest::newRow("the second after the notice, no window manager") << false << true;
    QTest::newRow("the second after the notice, under openbox") << true << true;
}

void TestRigNoticeReal::twoClicksThatFailLeaveTheRigsBand()
{
    QFETCH(bool, windowManager);
    QFETCH(bool, secondAfterNotice);
    XServer server;
    QVERIFY2(windowManager ? server.startWithWindowManager() : server.start(), qPrintable(server.failure()));
    testing::FakeCluster cluster;
    QVERIFY(cluster.isListening());
    cluster.stream(
        [](int n) {
            if (n == 0)
                return testing::clusterSpotLine(QStringLiteral("W3CCC"), QStringLiteral("28033.0"));
            if (n == 1)
                return testing::clusterSpotLine(QStringLiteral("W5EEE"), QStringLiteral("21034.0"));
            return QString();
        },
        200);
    RigCable cable;
    cable.rigType = "Elecraft";
    testing::FakeRig rig(testing::FakeRig::Family::Kenwood, 0);
    rig.hertz = 7030000;
    ProgramRun run(server);
    const QString started = startOnSpots(run, cable, rig, cluster, true, 2);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    const Operator& op = run.op();
    // The newest on top: W5EEE on the first row, W3CCC on the second.
    SettledSpotList spots(run, server.display());
    QVERIFY2(waitUntil([&] { return spots.look() && spots.list().rows.size() >= 2; }, kWindowWaitMs),
        qPrintable(spots.why()));
    const QPoint w5eee = spotRowPoint(spots.list(), 0);
    const QPoint w3ccc = spotRowPoint(spots.list(), 1);

    const auto clickAndLog = [&](const QPoint& at) {
        return op.run({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
            QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("key"), QStringLiteral("--delay"),
            QStringLiteral("15"), QStringLiteral("8"), QStringLiteral("5"), QStringLiteral("Tab"),
            QStringLiteral("c"), QStringLiteral("t"), QStringLiteral("Return")});
    };
    const QString shot = QStringLiteral("two-clicks%1%2")
                             .arg(secondAfterNotice ? QStringLiteral("-after-notice") : QString(),
                                 windowManager ? QStringLiteral("-openbox") : QString());
    // The cable is pulled in a click's pause, which runs from the moment
    // the program takes the click: once the click's contact is in the log,
    // not once the operator's tool has sent the keys (a busy program may
    // not have taken them yet, nor found the cable gone before them).
    QVERIFY(op.type(QStringLiteral("1a")));
    if (secondAfterNotice) {
        QVERIFY(clickAndLog(w3ccc));
        QCOMPARE(run.waitForContacts(1), QStringList {loggedAs(1, {"1", "a", "w3ccc", "85", "ct"})});
        rig.hangUp();
        QVERIFY2(!run.waitForWindow(kNotice).isEmpty(),
            qPrintable(QStringLiteral("no notice; the program's windows: %1; screen in %2%3")
                           .arg(describeWindows(op), saveScreen(server, shot), run.ended())));
        QCOMPARE(int(rig.sets), 0);
        const QStringList notice = programWindows(op, kNotice);
        QCOMPARE(notice.size(), 1);
        const QRect first = op.windowGeometry(notice.first());
        qInfo("the first notice: %s", qPrintable(saveScreen(server, shot + QStringLiteral("-first"))));
        // The rig is lost: nothing is sent, and the contact goes on 40 m.
        QVERIFY(op.type(QStringLiteral("2a")));
        QVERIFY(clickAndLog(w5eee));
        QCOMPARE(run.waitForContacts(2),
            (QStringList {
                loggedAs(1, {"1", "a", "w3ccc", "85", "ct"}), loggedAs(2, {"2", "a", "w5eee", "85", "ct"})}));
        QCOMPARE(run.records()[0].value(8) + ',' + run.records()[0].value(9), QStringLiteral("10,28.033"));
        QCOMPARE(bandAndFrequency(run, 2), QStringLiteral("40,"));
        // One notice, in the first one's place; "The rig was not tuned." and
        // the line naming W3CCC are no wider than what it held, and no
        // fewer lines: the replacement is no smaller.
        QCOMPARE(programWindows(op, kNotice), notice);
        QRect replaced;
        const bool whole = waitUntil(
            [&] {
                replaced = op.windowGeometry(notice.first());
                return replaced.width() >= first.width() && replaced.height() >= first.height();
            },
            kWindowWaitMs);
        QVERIFY2(whole,
            qPrintable(QStringLiteral("the notice went from %1 to %2, dropping the contact it named; "
                                      "screen in %3")
                           .arg(describe(first), describe(replaced), saveScreen(server, shot))));
        qInfo("the notice in its place: %s", qPrintable(saveScreen(server, shot)));
        QCOMPARE(focusedWindow(op), run.mainWindow());
        QVERIFY(run.closeByWindowManager());
        return;
    }
    {
        // The second click comes in the first one's pause, however long
        // the operator's tool takes to start on a busy machine: the program
        // is held meanwhile, and takes both clicks in one stream.
        HeldProgram held(run);
        QVERIFY(held);
        QVERIFY(clickAndLog(w3ccc));
        QVERIFY(op.type(QStringLiteral("2a")));
        QVERIFY(clickAndLog(w5eee));
    }
    QCOMPARE(run.waitForContacts(2),
        (QStringList {
            loggedAs(1, {"1", "a", "w3ccc", "85", "ct"}), loggedAs(2, {"2", "a", "w5eee", "85", "ct"})}));
    rig.hangUp();
    QVERIFY2(!run.waitForWindow(kNotice).isEmpty(),
        qPrintable(QStringLiteral("no notice; the program's windows: %1; screen in %2%3")
                       .arg(describeWindows(op), saveScreen(server, shot), run.ended())));
    // Neither frequency reached the rig.
    QCOMPARE(int(rig.sets), 0);
    QCOMPARE(run.records()[0].value(8) + ',' + run.records()[0].value(9), QStringLiteral("10,28.033"));
    QCOMPARE(run.records()[1].value(8) + ',' + run.records()[1].value(9), QStringLiteral("15,21.034"));
    QCOMPARE(programWindows(op, kNotice).size(), 1);
    // The notice names both contacts (seen in the screenshot kept here).
    qInfo("the notice: %s", qPrintable(saveScreen(server, shot + QStringLiteral("-notice"))));
    QCOMPARE(focusedWindow(op), run.mainWindow());
    QVERIFY(op.type(keysFor(1, false, {"3", "b", "k1abc", "99", "mdc"})));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    QCOMPARE(bandAndFrequency(run, 3), QStringLiteral("40,"));
    QVERIFY(run.closeByWindowManager());
}

QTEST_GUILESS_MAIN(TestRigNoticeReal)
#include "tst_rig_notice_real.moc"
