// Spots clicked in the real program under an X server of its own while a
// telnet cluster on 127.0.0.1 sends a new spot every tenth of a second and a
// Kenwood on a pseudo-terminal is polled: on the spot list, on the band map
// and on the spectrum map, the call each click enters is the call of the
// spot the rig was sent to, as the contact logged with it shows. And a
// cluster that hangs up and is opened again leaves no word of its loss on
// the message line.
// What only the real program shows: spots that keep coming between the
// press of the mouse and the rig's change, read by the program's own event
// loop; the places of rows and labels are found on the screen.

#include "e2e/real_program.h"

#include "support/fake_cluster.h"
#include "support/spot_lines.h"

#include <QDir>
#include <QHash>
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

// "PackSpot.txt" of a station on the telnet cluster at `port`, its spots
// shown in the spot list or on the band map.
QByteArray telnetSettings(quint16 port, bool list)
{
    return "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n1\r\n\"N\"\r\n\"Telnet\"\r\n0\r\n1\r\n0\r\n"
        + QByteArray(list ? "#TRUE#" : "#FALSE#") + "\r\n\"03\"\r\n\"" + QByteArray::number(port)
        + "\"\r\n\"127.0.0.1\"\r\n";
}

constexpr unsigned long kNavy = 0x000080;
constexpr unsigned long kWhite = 0xFFFFFF;
// A spot under ten minutes old is written in this colour on the maps.
constexpr unsigned long kNewSpot = 0xFFFF80;

// The screen as it stands, pixel by pixel.
class ScreenShot {
public:
    // An empty shot, where nothing is found, when the screen could not be
    // read: a test that looks for something tells it missing.
    explicit ScreenShot(const QString& display)
    {
        XDisplay d(display);
        XWindowAttributes a {};
        if (d && XGetWindowAttributes(d.get(), d.root(), &a))
            image_ = XGetImage(
                d.get(), d.root(), 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        if (!d.sync())
            qWarning("the screen was not read: %s", qPrintable(d.failure()));
        if (image_)
            size_ = QRect(0, 0, a.width, a.height);
    }
    ~ScreenShot()
    {
        if (image_)
            XDestroyImage(image_);
    }
    ScreenShot(const ScreenShot&) = delete;
    ScreenShot& operator=(const ScreenShot&) = delete;

    unsigned long at(int x, int y) const { return XGetPixel(image_, x, y) & 0xFFFFFF; }

    // The smallest rectangle holding every pixel of `colour` inside
    // `within` (the whole screen when empty); empty when there is none.
    QRect boundsOf(unsigned long colour, QRect within = {}) const
    {
        QRect found;
        forEach(within, [&](int x, int y) {
            if (at(x, y) == colour)
                found |= QRect(x, y, 1, 1);
        });
        return found;
    }

    // The first pixel of `colour` inside `within`, row by row; null when
    // there is none.
    QPoint first(unsigned long colour, QRect within) const
    {
        QPoint found;
        forEach(within, [&](int x, int y) {
            if (found.isNull() && at(x, y) == colour)
                found = QPoint(x, y);
        });
        return found;
    }

    // The rows of `within` that hold a pixel of `colour`, as runs of
    // adjacent rows (lines of text), top down.
    QList<QPair<int, int>> rowRuns(unsigned long colour, QRect within) const
    {
        QList<QPair<int, int>> runs;
        within &= size_;
        for (int y = within.top(); y <= within.bottom(); ++y) {
            bool any = false;
            for (int x = within.left(); x <= within.right() && !any; ++x)
                any = at(x, y) == colour;
            if (!any)
                continue;
            if (!runs.isEmpty() && runs.last().second == y - 1)
                runs.last().second = y;
            else
                runs.append({y, y});
        }
        return runs;
    }

private:
    template<typename Visit> void forEach(QRect within, Visit&& visit) const
    {
        if (!image_)
            return;
        within = within.isEmpty() ? size_ : within & size_;
        for (int y = within.top(); y <= within.bottom(); ++y) {
            for (int x = within.left(); x <= within.right(); ++x)
                visit(x, y);
        }
    }

    XImage* image_ = nullptr;
    QRect size_;
};

} // namespace

class TestSpotClickReal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void clickedSpotIsTheCallEntered_data();
    void clickedSpotIsTheCallEntered();
    void clusterBackLeavesNoLossOnTheMessageLine();

private:
    // Ctrl+D and the spotting window's Done: the saved link opens and the
    // spots are shown in the main window, which then has the keyboard.
    bool showSpots(const ProgramRun& run) const;

    XServer x;
};

void TestSpotClickReal::initTestCase()
{
    const QString missing = prepare(x);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

bool TestSpotClickReal::showSpots(const ProgramRun& run) const
{
    const Operator& op = run.op();
    if (!op.focus(run.mainWindow()) || !op.keys({QStringLiteral("ctrl+d")}))
        return false;
    const QString spotting = run.waitForWindow(kSpottingWindow);
    if (spotting.isEmpty() || !op.focus(spotting))
        return false;
    const int shown = run.visibleWindows();
    return op.keys({QStringLiteral("alt+d")})
        && waitUntil([&] { return run.visibleWindows() < shown; }, kWindowWaitMs)
        && op.focus(run.mainWindow());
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
    QVERIFY(waitUntil([&] { return cluster.sent() >= 3 * kFrequencies; }, kLogWaitMs));
    const Operator& op = run.op();

    for (int click = 0; click < kClicks; ++click) {
        QString spectrumMap;
        if (view == "spectrum map") {
            QVERIFY(op.focus(run.mainWindow()));
            QVERIFY(op.keys({QStringLiteral("ctrl+b")}));
            spectrumMap = run.waitForWindow(kSpectrumMap);
            QVERIFY2(!spectrumMap.isEmpty(), qPrintable(QStringLiteral("no spectrum map") + run.ended()));
        }
        // Where a spot stands now, and the button that takes it.
        QPoint at;
        QVERIFY2(waitUntil(
                     [&] {
                         const ScreenShot screen(x.display());
                         if (view == "list") {
                             // The list's rows are white text on navy.
                             const QRect list = screen.boundsOf(kNavy, op.windowGeometry(run.mainWindow()));
                             const auto rows = screen.rowRuns(kWhite, list.adjusted(2, 2, -2, -2));
                             if (rows.size() < 3)
                                 return false;
                             at = QPoint(
                                 list.left() + list.width() / 8, (rows[2].first + rows[2].second) / 2);
                             return true;
                         }
                         const QRect window
                             = op.windowGeometry(view == "band map" ? run.mainWindow() : spectrumMap);
                         at = screen.first(kNewSpot, screen.boundsOf(kNavy, window));
                         return !at.isNull();
                     },
                     kWindowWaitMs),
            "no spot found on the screen");
        const int sets = rig.sets;
        const int button = view == "list" ? 1 : 3;
        QVERIFY(op.run({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
            QStringLiteral("click"), QString::number(button)}));
        const int answeredBefore = rig.answered;
        if (!waitUntil([&] { return rig.sets > sets; }, kLogWaitMs)) {
            // What the screen showed, kept beside the test's log: whether the
            // click met a row, a window in front or a program that had stopped.
            const QString shot = QDir::current().filePath(QStringLiteral("tst_spot_click_real-%1-%2.png")
                                                              .arg(QString(view).replace(' ', '-'))
                                                              .arg(QCoreApplication::applicationPid()));
            QProcess::execute(QStringLiteral("import"),
                {QStringLiteral("-display"), x.display(), QStringLiteral("-window"), QStringLiteral("root"),
                    shot});
            QFAIL(qPrintable(QStringLiteral("the rig was sent no frequency after a click at %1,%2; "
                                            "%3 polls answered meanwhile; screen in %4%5")
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(rig.answered - answeredBefore)
                                 .arg(shot, run.ended())));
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

QTEST_GUILESS_MAIN(TestSpotClickReal)
#include "tst_spot_click_real.moc"
