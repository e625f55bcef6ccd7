// Spots clicked in the real program under an X server of its own while a
// telnet cluster on 127.0.0.1 sends a new spot every tenth of a second and a
// Kenwood on a pseudo-terminal is polled: on the spot list, on the band map
// and on the spectrum map, the call each click enters is the call of the
// spot the rig was sent to, as the contact logged with it shows; the keys
// typed behind a click while the program is held go where the click leads.
// And a cluster that hangs up and is opened again leaves no word of its loss
// on the message line.
// What only the real program shows: spots that keep coming between the
// press of the mouse and the rig's change, read by the program's own event
// loop; the places of rows and labels are found on the screen, the list's
// only once the screen has settled (a window that has just closed may still
// show there).

#include "e2e/real_program.h"
#include "e2e/spot_list_screen.h"

#include "support/fake_cluster.h"
#include "support/spot_lines.h"

#include <QDir>
#include <QHash>
#include <QPainter>
#include <QProcess>
#include <QRect>

using namespace e2e;

namespace {

constexpr int kSpotEveryMs = 100;
// The spots cycle over a few frequencies, so that once each has come the
// band map's scale holds still and every label stays where it stands.
constexpr int kFrequencies = 5;
constexpr int kClicks = 4;

const QString kSpectrumMap = QStringLiteral("^ HF Spectrum Map$");

QString spotCall(int n)
{
    const auto letter = [](int i) { return QChar(char16_t(u'A' + i % 26)); };
    return QStringLiteral("W%1").arg(n % 10) + letter(n / 10) + letter(n / 260) + letter(n / 6760);
}

int spotKHz(int n)
{
    return 14010 + 10 * (n % kFrequencies);
}

QString spotLine(int n)
{
    return testing::clusterSpotLine(spotCall(n), QString::number(spotKHz(n)) + QStringLiteral(".0"));
}

// A spot under ten minutes old is written in this colour on the maps.
constexpr QRgb kNewSpot = 0xFFFF80;

} // namespace

class TestSpotClickReal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void listFinderTakesOnlyASettledScreen_data();
    void listFinderTakesOnlyASettledScreen();
    void clickedSpotIsTheCallEntered_data();
    void clickedSpotIsTheCallEntered();
    void keysTypedBehindAClickFollowIt_data();
    void keysTypedBehindAClickFollowIt();
    void clusterBackLeavesNoLossOnTheMessageLine();

private:
    XServer x;
};

void TestSpotClickReal::initTestCase()
{
    const QString missing = prepare(x);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

namespace {

// The spot list as the program shows it at the bottom of a main window that
// fills a screen of 1024 x 768: a header in a blue of its own, then five
// rows of white text on navy, and its scroll bar.
const QRect kListHeader(11, 637, 978, 25);
const QRect kListRows(11, 662, 978, 105);

// That screen; with `closed` not empty, the text box of a window closed a
// moment ago still shows there, white text on navy too, with its own
// scroll bar at the right. The header's sections end `pastSections` pixels
// short of the list's right edge, and its navy shows past the last one.
QImage screenWithList(const QRect& closed, int pastSections)
{
    QImage screen(1024, 768, QImage::Format_RGB32);
    screen.fill(QColor(0xEF, 0xEF, 0xEF));
    QPainter p(&screen);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    p.fillRect(kListHeader.adjusted(0, 0, -pastSections, 0), QColor(40, 40, 159));
    p.fillRect(
        QRect(kListHeader.right() + 1 - pastSections, kListHeader.top(), pastSections, kListHeader.height()),
        QColor(0, 0, 128));
    p.setPen(Qt::white);
    p.drawText(kListHeader.adjusted(4, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("Call      Frequency"));
    p.fillRect(kListRows, QColor(0, 0, 128));
    for (int row = 0; row < 5; ++row)
        p.drawText(QRect(kListRows.left() + 4, kListRows.top() + 21 * row, 900, 21), Qt::AlignVCenter,
            spotCall(row) + QStringLiteral("      14.0%1      DE W3LPL:   CQ SS").arg(row + 1));
    p.fillRect(QRect(kListRows.right() + 1, kListHeader.top(), 16, 130), QColor(0xDD, 0xDD, 0xDD));
    if (!closed.isEmpty()) {
        p.fillRect(closed, QColor(0, 0, 128));
        p.fillRect(QRect(closed.right() - 13, closed.top(), 14, closed.height()), QColor(0xDD, 0xDD, 0xDD));
        p.drawText(
            closed.topLeft() + QPoint(5, 20), QStringLiteral("Attempting connection to: 127.0.0.1:52973"));
        p.drawText(closed.topLeft() + QPoint(5, 62),
            QStringLiteral("DX de W3LPL:     14010.0  W0AAA        CQ SS          1234Z FN20"));
    }
    return screen;
}

} // namespace

void TestSpotClickReal::listFinderTakesOnlyASettledScreen_data()
{
    QTest::addColumn<QRect>("closed"); // a closed window's text box still shown
    QTest::addColumn<QRect>("other"); // a window of the program on the screen
    QTest::addColumn<int>("pastSections"); // the list's navy past the header's last section
    QTest::addColumn<bool>("found");
    QTest::newRow("settled") << QRect() << QRect() << 0 << true;
    QTest::newRow("a menu away from the list") << QRect() << QRect(0, 20, 200, 300) << 0 << true;
    // As the list stands with too few rows for a scroll bar.
    QTest::newRow("the list's navy past the header's last section") << QRect() << QRect() << 40 << true;
    // As the spotting window's text box was seen on a failed run.
    QTest::newRow("the spotting window just closed, above the list")
        << QRect(18, 307, 974, 271) << QRect() << 0 << false;
    QTest::newRow("a closed window over the list's top") << QRect(18, 600, 974, 100) << QRect() << 0 << false;
    QTest::newRow("a closed window beside the list, on its rows")
        << QRect(-300, 500, 800, 200) << QRect() << 0 << false;
    QTest::newRow("a closed window's last strip, too narrow for rows, above the list")
        << QRect(0, 400, 24, 200) << QRect() << 0 << false;
    QTest::newRow("a window of the program over the list")
        << QRect() << QRect(300, 600, 400, 200) << 0 << false;
}

// The harness's own finder: what it takes for the list is the list, or it
// says what it saw instead.
void TestSpotClickReal::listFinderTakesOnlyASettledScreen()
{
    QFETCH(QRect, closed);
    QFETCH(QRect, other);
    QFETCH(int, pastSections);
    QFETCH(bool, found);
    const ScreenShot screen(screenWithList(closed, pastSections));
    const SpotList list = findSpotList(
        screen, QRect(0, 0, 1024, 768), other.isEmpty() ? QList<QRect>() : QList<QRect> {other});
    if (!found) {
        QVERIFY2(!list.found(), qPrintable(QStringLiteral("taken for the list: ") + describe(list.bounds)));
        return;
    }
    QVERIFY2(list.found(), qPrintable(list.refused));
    QCOMPARE(list.bounds, kListRows);
    const QPoint third = spotRowPoint(list, 2);
    QVERIFY(kListRows.contains(third));
    QCOMPARE((third.y() - kListRows.top()) / 21, 2);
}

void TestSpotClickReal::clickedSpotIsTheCallEntered_data()
{
    QTest::addColumn<QString>("view");
    QTest::newRow("spot list") << "list";
    QTest::newRow("band map") << "band map";
    QTest::newRow("spectrum map") << "spectrum map";
}

void TestSpotClickReal::clickedSpotIsTheCallEntered()
{
    QFETCH(QString, view);
    testing::FakeCluster cluster;
    QVERIFY(cluster.isListening());
    cluster.stream(spotLine, kSpotEveryMs);
    RigCable cable;
    testing::FakeRig rig(testing::FakeRig::Family::Kenwood, 0);
    QVERIFY(cable.plugIn(rig));
    rig.answerInBackground();
    ProgramRun run(x);
    cable.installIn(run);
    // Under the spectrum map the main window shows the list: no label of
    // its band map can be taken for one of the map's before the map is
    // painted.
    run.files[QStringLiteral("PackSpot.txt")] = telnetSettings(cluster.port(), view != "band map");
    // The call field first: the click fills it, and the rest of the
    // exchange is typed after it.
    const QString started = run.start(2);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY(answersMore(rig, 2));
    QVERIFY2(showSpots(run), qPrintable(QStringLiteral("the spots were not shown") + run.ended()));
    // Every frequency has come, and the list has rows to click.
    QVERIFY2(waitUntil([&] { return cluster.sent() >= 3 * kFrequencies; }, kLogWaitMs),
        qPrintable(QStringLiteral("the cluster sent %1 spots over %2 connections")
                       .arg(cluster.sent())
                       .arg(cluster.connections())
            + run.ended()));
    const Operator& op = run.op();

    for (int click = 0; click < kClicks; ++click) {
        QString spectrumMap;
        if (view == "spectrum map") {
            QVERIFY(op.focus(run.mainWindow()));
            QVERIFY(op.keys({QStringLiteral("ctrl+b")}));
            spectrumMap = run.waitForWindow(kSpectrumMap);
            QVERIFY2(!spectrumMap.isEmpty(), qPrintable(QStringLiteral("no spectrum map") + run.ended()));
        }
        // Where a spot stands now, and the button that takes it. The list
        // is taken from a settled screen: found the same on the pictures
        // taken one after another, with no other window of the program.
        QPoint at;
        SettledSpotList spots(run, x.display());
        QVERIFY2(waitUntil(
                     [&] {
                         if (view == "list") {
                             at = spots.look() ? spotRowPoint(spots.list(), 2) : QPoint();
                             return !at.isNull();
                         }
                         const ScreenShot screen(x.display());
                         const QRect window
                             = op.windowGeometry(view == "band map" ? run.mainWindow() : spectrumMap);
                         at = screen.first(kNewSpot, screen.boundsOf(kNavy, window));
                         return !at.isNull();
                     },
                     kWindowWaitMs),
            qPrintable(view != "list" ? QStringLiteral("no spot found on the screen")
                    : spots.settled() ? QStringLiteral("fewer than three spots in the spot list at %1")
                                            .arg(describe(spots.list().bounds))
                                      : QStringLiteral("no spot list on a settled screen: ") + spots.why()));
        const int sets = rig.sets;
        const int button = view == "list" ? 1 : 3;
        QVERIFY(op.run({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
            QStringLiteral("click"), QString::number(button)}));
        const int answeredBefore = rig.answered;
        if (!waitUntil([&] { return rig.sets > sets; }, kLogWaitMs)) {
            // What the screen showed, kept beside the test's log: whether the
            // click met a row, a window in front or a program that had stopped.
            const ScreenShot screen(x.display());
            const QString shot = QDir::current().filePath(QStringLiteral("tst_spot_click_real-%1-%2.png")
                                                              .arg(QString(view).replace(' ', '-'))
                                                              .arg(QCoreApplication::applicationPid()));
            QString where;
            if (view == "list") {
                const SpotList now
                    = findSpotList(screen, op.windowGeometry(run.mainWindow()), otherWindows(run));
                where = QStringLiteral(", chosen in the spot list at %1; ").arg(describe(spots.list().bounds))
                    + (!now.found() ? QStringLiteral("the list is not found now: ") + now.refused
                            : now.bounds.contains(at)
                            ? QStringLiteral("the point is inside the list as it stands "
                                             "now, at %1")
                                  .arg(describe(now.bounds))
                            : QStringLiteral("the point is NOT inside the list, which "
                                             "now stands at %1")
                                  .arg(describe(now.bounds)));
            }
            QFAIL(
                qPrintable(QStringLiteral("the rig was sent no frequency after a click at %1,%2%3; "
                                          "%4 polls answered meanwhile; screen in %5%6")
                               .arg(at.x())
                               .arg(at.y())
                               .arg(where)
                               .arg(rig.answered - answeredBefore)
                               .arg(screen.save(shot) ? shot : QStringLiteral("(not saved)"), run.ended())));
        }
        const qint64 hertz = rig.setHertz;
        if (!spectrumMap.isEmpty())
            QVERIFY2(waitUntil([&] { return op.findWindow(kSpectrumMap).isEmpty(); }, kWindowWaitMs),
                "the spectrum map stayed open");
        // Once the rig's new frequency has been read, the contact is logged
        // with the call the click entered.
        QVERIFY(answersMore(rig, 2));
        QVERIFY(op.type(QStringLiteral("12 a 85 ct")));
        QVERIFY(op.keys({QStringLiteral("Return")}));
        QCOMPARE(run.waitForContacts(click + 1).size(), click + 1);
        const QStringList logged = run.records().last();
        QVERIFY(logged.size() == 10);
        QHash<QString, int> kHzOf;
        for (int n = 0; n <= cluster.sent(); ++n)
            kHzOf.insert(spotCall(n), spotKHz(n));
        const QString call = logged[3];
        QVERIFY2(kHzOf.contains(call), qPrintable(call + QStringLiteral(" was never spotted")));
        QVERIFY2(qint64(kHzOf[call]) * 1000 == hertz,
            qPrintable(QStringLiteral("the rig was sent %1 Hz, the call entered was %2, spotted on %3 kHz")
                           .arg(hertz)
                           .arg(call)
                           .arg(kHzOf[call])));
        QCOMPARE(logged[9], QString::number(double(hertz) / 1e6, 'f', 3));
    }
    QVERIFY(op.focus(run.mainWindow()));
    QVERIFY(run.closeByWindowManager());
}

void TestSpotClickReal::keysTypedBehindAClickFollowIt_data()
{
    QTest::addColumn<QString>("view");
    QTest::newRow("spot list") << "list";
    QTest::newRow("band map") << "band map";
    // The map closes as the spot is clicked: the keys behind the click were
    // addressed to it.
    QTest::newRow("spectrum map") << "spectrum map";
}

// The program is held, as a busy machine holds it, while the operator clicks
// a spot and types the rest of the exchange: the click and the keys reach it
// in one stream when it goes on, and the keys go where the click leads.
void TestSpotClickReal::keysTypedBehindAClickFollowIt()
{
    QFETCH(QString, view);
    // One spot: W1ZZZ on 20 m, where the rig is.
    testing::FakeCluster cluster;
    QVERIFY(cluster.isListening());
    constexpr int kNoMoreSpotsMs = 3600 * 1000;
    cluster.stream(
        [](int) { return testing::clusterSpotLine(QStringLiteral("W1ZZZ"), QStringLiteral("14025.0")); },
        kNoMoreSpotsMs);
    RigCable cable;
    testing::FakeRig rig(testing::FakeRig::Family::Kenwood, 0);
    ProgramRun run(x);
    // "Time On" logged, the spots shown, and the exchange begun: serial and
    // precedence, each left by Tab, so that the call field is next.
    const QString started = startOnSpots(run, cable, rig, cluster, view != "band map", 1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    const Operator& op = run.op();
    QVERIFY(
        op.keys({QStringLiteral("1"), QStringLiteral("Tab"), QStringLiteral("a"), QStringLiteral("Tab")}));
    QString spectrumMap;
    if (view == "spectrum map") {
        QVERIFY(op.keys({QStringLiteral("ctrl+b")}));
        spectrumMap = run.waitForWindow(kSpectrumMap);
        QVERIFY2(!spectrumMap.isEmpty(), qPrintable(QStringLiteral("no spectrum map") + run.ended()));
        QVERIFY(op.focus(spectrumMap));
    }
    QPoint at;
    SettledSpotList spots(run, x.display());
    QVERIFY2(waitUntil(
                 [&] {
                     if (view == "list") {
                         at = spots.look() ? spotRowPoint(spots.list(), 0) : QPoint();
                         return !at.isNull();
                     }
                     const ScreenShot screen(x.display());
                     const QRect window
                         = op.windowGeometry(view == "band map" ? run.mainWindow() : spectrumMap);
                     at = screen.first(kNewSpot, screen.boundsOf(kNavy, window));
                     return !at.isNull();
                 },
                 kWindowWaitMs),
        qPrintable(QStringLiteral("no spot found on the screen")));

    const int sets = rig.sets;
    {
        HeldProgram held(run);
        QVERIFY(held);
        QVERIFY(op.run({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
            QStringLiteral("click"), view == "list" ? QStringLiteral("1") : QStringLiteral("3"),
            QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("15"), QStringLiteral("8"),
            QStringLiteral("5"), QStringLiteral("Tab"), QStringLiteral("c"), QStringLiteral("t")}));
    }
    // The Enter comes once the program has caught up: the rig was tuned to
    // the spot, and its new frequency read.
    QVERIFY2(waitUntil([&] { return rig.sets > sets; }, kLogWaitMs),
        qPrintable(QStringLiteral("the rig was sent no frequency") + run.ended()));
    QVERIFY(answersMore(rig, 2));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    const QString expected = loggedAs(1, {"1", "a", "w1zzz", "85", "ct"});
    if (run.waitForContacts(1) != QStringList {expected}) {
        // What the row showed, kept beside the test's log.
        const QString shot = QDir::current().filePath(QStringLiteral("tst_spot_click_real-behind-%1-%2.png")
                                                          .arg(QString(view).replace(' ', '-'))
                                                          .arg(QCoreApplication::applicationPid()));
        QFAIL(qPrintable(
            QStringLiteral("logged \"%1\", not \"%2\"; screen in %3%4")
                .arg(run.contacts().join('|'), expected,
                    ScreenShot(x.display()).save(shot) ? shot : QStringLiteral("(not saved)"), run.ended())));
    }
    QVERIFY(op.focus(run.mainWindow()));
    QVERIFY(run.closeByWindowManager());
}

void TestSpotClickReal::clusterBackLeavesNoLossOnTheMessageLine()
{
    testing::FakeCluster cluster;
    QVERIFY(cluster.isListening());
    ProgramRun run(x);
    run.files[QStringLiteral("PackSpot.txt")] = telnetSettings(cluster.port(), true);
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY2(showSpots(run), qPrintable(QStringLiteral("the spots were not shown") + run.ended()));
    QVERIFY(waitUntil([&] { return cluster.hasClient(); }, kLogWaitMs));
    const Operator& op = run.op();

    // The cluster hangs up: the loss is on the title and the message line.
    cluster.dropClient();
    QVERIFY2(waitUntil([&] { return run.mainWindowTitle().startsWith(kLostMark); }, kWindowWaitMs),
        qPrintable(run.mainWindowTitle()));
    Operator::MessageLine lost;
    QVERIFY(waitUntil(
        [&] {
            lost = op.messageLine(true);
            return lost.found && lost.text;
        },
        kLogWaitMs));

    // Opened again (Done opens a closed link): the mark goes, and the
    // message line no longer reads as it did.
    QVERIFY(showSpots(run));
    QVERIFY(waitUntil([&] { return cluster.connections() == 2; }, kLogWaitMs));
    QVERIFY2(waitUntil([&] { return !run.mainWindowTitle().startsWith(kLostMark); }, kWindowWaitMs),
        qPrintable(run.mainWindowTitle()));
    Operator::MessageLine back;
    QVERIFY2(waitUntil(
                 [&] {
                     back = op.messageLine(true);
                     return back.found && back.pixels != lost.pixels;
                 },
                 kLogWaitMs),
        "the message line still tells of the loss");
    QVERIFY(run.closeByWindowManager());
}

QTEST_MAIN(TestSpotClickReal)
#include "tst_spot_click_real.moc"
