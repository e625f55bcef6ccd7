// DX spotting in the real program under an X server of its own, driven with
// xdotool: a packet engine on 127.0.0.1 feeds it, goes silent or goes away,
// and the main window's title and the boxes on the screen are the verdict.
// What only the real program shows: a wait that holds the window, a modal box
// per try, a mark that must outlive the keys typed after the loss.

#include "e2e/real_program.h"

#include "support/fake_agw_engine.h"

using namespace e2e;

namespace {

// The spotting settings of a station on the packet engine, its spots shown
// in the spot list.
const QByteArray kAgwSettings
    = "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n1\r\n\"N\"\r\n\"AGW Packet Engine\"\r\n"
      "0\r\n1\r\n0\r\n1\r\n\"03\"\r\n\"\"\r\n\"\"\r\n";

const QString kAgwBox = QStringLiteral("^Unable to connect to the AGW Packet Engine\\.$");

} // namespace

class TestSpotsReal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void silentEngineHoldsNoWindowAndShowsNoBox();
    void lostLinkStaysMarkedUntilItIsBack();

private:
    // Starts the program with the engine at `engine` as the saved link.
    QString start(ProgramRun& run, const testing::FakeAgwEngine& engine) const;
    // Ctrl+D on the main window: the spotting window, loaded on first use.
    QString openSpotting(const ProgramRun& run) const;

    XServer x;
};

void TestSpotsReal::initTestCase()
{
    const QString missing = prepare(x);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

QString TestSpotsReal::start(ProgramRun& run, const testing::FakeAgwEngine& engine) const
{
    run.files[QStringLiteral("PackSpot.txt")] = kAgwSettings;
    run.environment[QStringLiteral("QUENDA_AGW")] = QStringLiteral("127.0.0.1:%1").arg(engine.port());
    return run.start(1);
}

QString TestSpotsReal::openSpotting(const ProgramRun& run) const
{
    if (!run.op().focus(run.mainWindow()) || !run.op().keys({QStringLiteral("ctrl+d")}))
        return {};
    return run.waitForWindow(kSpottingWindow);
}

void TestSpotsReal::silentEngineHoldsNoWindowAndShowsNoBox()
{
    testing::FakeAgwEngine engine;
    QVERIFY(engine.isListening());
    engine.setSilent(true);
    ProgramRun run(x);
    const QString started = start(run, engine);
    QVERIFY2(started.isEmpty(), qPrintable(started));

    // Loading the spotting window opens the saved link: the engine takes
    // the registration and never answers it. The window comes up at once,
    // without a box in front of it.
    QVERIFY(run.op().focus(run.mainWindow()));
    QVERIFY(run.op().keys({QStringLiteral("ctrl+d")}));
    QString spotting;
    QString box;
    QVERIFY2(waitUntil(
                 [&] {
                     spotting = run.op().findWindow(kSpottingWindow);
                     box = run.op().findWindow(kAgwBox);
                     return !spotting.isEmpty() || !box.isEmpty();
                 },
                 kWindowWaitMs),
        qPrintable(QStringLiteral("no spotting window") + run.ended()));
    QVERIFY2(box.isEmpty(), "a modal box about the engine");
    QVERIFY(engine.waitForFrames(1, kLogWaitMs));

    // The wait ends with the loss on the main window's title and no box.
    QVERIFY(waitUntil(
        [&] {
            box = run.op().findWindow(kAgwBox);
            return !box.isEmpty() || run.mainWindowTitle().startsWith(kLostMark);
        },
        kWindowWaitMs));
    QVERIFY2(box.isEmpty(), "a modal box about the engine");

    // Done tries again: the engine is asked again, and again no box.
    QVERIFY(run.op().focus(spotting));
    QVERIFY(run.op().keys({QStringLiteral("alt+d")}));
    QVERIFY(engine.waitForFrames(2, kLogWaitMs));
    QVERIFY(waitUntil(
        [&] {
            box = run.op().findWindow(kAgwBox);
            return !box.isEmpty() || (engine.frames().size() >= 2 && !engine.hasClient());
        },
        kWindowWaitMs));
    QVERIFY2(box.isEmpty(), "a modal box about the engine after Done");
    QVERIFY(run.mainWindowTitle().startsWith(kLostMark));
    QVERIFY(run.op().focus(run.mainWindow()));
    QVERIFY(run.closeByWindowManager());
}

void TestSpotsReal::lostLinkStaysMarkedUntilItIsBack()
{
    testing::FakeAgwEngine engine;
    QVERIFY(engine.isListening());
    ProgramRun run(x);
    const QString started = start(run, engine);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    const QString spotting = openSpotting(run);
    QVERIFY2(!spotting.isEmpty(), qPrintable(QStringLiteral("no spotting window") + run.ended()));
    // Registered and monitoring.
    QVERIFY(engine.waitForFrames(2, kLogWaitMs));
    QVERIFY(run.op().focus(spotting));
    // Alt+D clicks Done a moment later (the button is seen pressed first):
    // the window hides when Done has run. A Done that ran after the engine
    // went away would open the link again, as it should.
    const int shown = run.visibleWindows();
    QVERIFY(run.op().keys({QStringLiteral("alt+d")}));
    QVERIFY(waitUntil([&] { return run.visibleWindows() < shown; }, kWindowWaitMs));
    QVERIFY(run.op().focus(run.mainWindow()));
    QVERIFY(!run.mainWindowTitle().startsWith(kLostMark));

    // The engine goes away: the mark comes, and stays through the keys
    // typed and the contact logged after it.
    engine.dropClient();
    QVERIFY2(waitUntil([&] { return run.mainWindowTitle().startsWith(kLostMark); }, kWindowWaitMs),
        qPrintable(run.mainWindowTitle()));
    QVERIFY(run.op().type(keysFor(1, false, {"12", "a", "k1abc", "85", "ct"})));
    QVERIFY(run.op().keys({QStringLiteral("Return")}));
    QCOMPARE(run.waitForContacts(1).size(), 1);
    QVERIFY2(run.mainWindowTitle().startsWith(kLostMark), qPrintable(run.mainWindowTitle()));

    // Opened again (Done opens a closed link): the mark goes.
    const QString again = openSpotting(run);
    QVERIFY(!again.isEmpty());
    QVERIFY(run.op().focus(again));
    QVERIFY(run.op().keys({QStringLiteral("alt+d")}));
    QVERIFY2(waitUntil([&] { return !run.mainWindowTitle().startsWith(kLostMark); }, kWindowWaitMs),
        qPrintable(run.mainWindowTitle()));
    QVERIFY(run.op().focus(run.mainWindow()));
    QVERIFY(run.closeByWindowManager());
}

QTEST_GUILESS_MAIN(TestSpotsReal)
#include "tst_spots_real.moc"
