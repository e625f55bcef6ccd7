// Voice navigation in the real main window: the entry fields, the dupe check
// and the settings window ask for prompts, which play "<name>.wav" from the
// working folder on the window's own player; waits on a prompt let the
// sound's events run without the operator's keys and end after a limit.

#include "keying/blind_frm.h"
#include "log/dupe_check.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "platform/seqfile.h"
#include "start/folders.h"
#include "support/main_window_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Checks voice navigation through the real main window and its BlindFrm settings window by
// comparing the prompt names the fixture's fake players were asked to play. Before each test, init
// gives the test a new folder and shows the main window; afterwards, cleanup closes everything.
// forgetPrompts loads BlindFrm first, because loading speaks a prompt, and then clears the record,
// so a test compares only what its own steps caused. Waits on a prompt run on the fixture's fake
// clock: a RecordedYields hook marks the player stopped once enough sleep has passed, and the
// tests compare the milliseconds slept and the doEvents count.
class TestVoiceNavigation : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fieldPromptsFollowTheLevel_data();
    void fieldPromptsFollowTheLevel();
    void dupeIsSpokenAtEveryLevel_data();
    void dupeIsSpokenAtEveryLevel();
    void aNewPromptCutsTheOnePlaying();
    void aMissingPromptPassesSilently();
    void loadSelectsTheLevelAndSpeaksIt_data();
    void loadSelectsTheLevelAndSpeaksIt();
    void optionsSpeakAndDoneSavesTheLevel_data();
    void optionsSpeakAndDoneSavesTheLevel();
    void fitsTheWholeScreen();

private:
    // Fetches BlindFrm from the child windows; forgetPrompts calls it only so that the window is
    // loaded before the record is cleared.
    keying::BlindFrm* blind() { return form->childWindows().blindFrm(); }
    // The prompt names recorded by the fixture's players since the last forgetPlayed, in the order
    // they were asked to play.
    QStringList prompts() const { return fx->players.playedNames(); }
    // Loaded first: it speaks its level's prompt as it loads.
    void forgetPrompts()
    {
        blind();
        fx->players.forgetPlayed();
    }
    // The last player in the fixture's list; the tests read its playing, closes and played fields
    // after BlindFrm has been loaded.
    testing::FakeWavePlayer* player() { return fx->players.last(); }
};

void TestVoiceNavigation::init()
{
    newFolder();
    // If the window cannot be shown, QVERIFY fails init, and so the test.
    QVERIFY(showWindow());
}

void TestVoiceNavigation::cleanup()
{
    closeAll();
}

void TestVoiceNavigation::fieldPromptsFollowTheLevel_data()
{
    // At level 0 nothing is spoken, at level 1 only the call field is spoken, and at level 2 each
    // of the five fields is spoken in the order it takes the focus.
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("spoken");
    QTest::newRow("Off") << 0 << QStringList {};
    QTest::newRow("Call Only") << 1 << QStringList {"Call"};
    QTest::newRow("All Data Fields") << 2 << QStringList {"Number", "Prec", "Call", "Check", "Section"};
}

void TestVoiceNavigation::fieldPromptsFollowTheLevel()
{
    QFETCH(int, level);
    QFETCH(QStringList, spoken);
    logbook::preferences().VoiceNavLevel = quint8(level);
    // txtSec takes the focus before the record is cleared, so that focusing txtNum in the loop is
    // a real change of focus; any prompt caused by that first move is forgotten.
    field("txtSec")->setFocus();
    forgetPrompts();

    for (const QString& name : {"txtNum", "txtPre", "txtCall", "txtCK", "txtSec"})
        field(name)->setFocus();

    QCOMPARE(prompts(), spoken);
    // At level 1 the one prompt is also checked as a full path: its name plus .wav in the ProgDir
    // folder.
    if (level == 1)
        QCOMPARE(player()->played, QStringList {start::folders().ProgDir + "/Call.wav"});
}

void TestVoiceNavigation::dupeIsSpokenAtEveryLevel_data()
{
    QTest::addColumn<int>("level");
    // waitedMs is how long dupcheck sleeps on the fake clock for the Dupe prompt: no time at level
    // 0, and 300 ms at levels 1 and 2, which is when the hook below stops the player.
    QTest::addColumn<int>("waitedMs");
    QTest::newRow("Off: not waited for") << 0 << 0;
    QTest::newRow("Call Only: waited for until it ends") << 1 << 300;
    QTest::newRow("All Data Fields") << 2 << 300;
}

void TestVoiceNavigation::dupeIsSpokenAtEveryLevel()
{
    QFETCH(int, level);
    QFETCH(int, waitedMs);
    // One contact is put in the log and QSOCount is raised to match it, so that typing the same
    // call makes dupcheck find a duplicate.
    logbook::contactLog().rows.push_back(
        {"1", "5", "A", "K1ABC", "85", "CT", "2012/11/04", "01:00:00", "40", ""});
    logbook::contactLog().QSOCount = 1;
    logbook::preferences().VoiceNavLevel = quint8(level);
    forgetPrompts();
    field("txtCall")->setText("K1ABC");
    // Sleep is measured from here, so sleep from earlier steps does not count toward the 300 ms.
    const int sleptBefore = fx->clock.sleptMs;
    // The prompt ends after 300 ms of the wait; no key is taken meanwhile.
    testing::RecordedYields yields;
    // Runs at each yield of the wait; once 300 ms of fake sleep have passed since sleptBefore, it
    // marks the player stopped, which ends the wait.
    yields.meanwhile = [this, sleptBefore] {
        if (fx->clock.sleptMs - sleptBefore >= 300)
            player()->playing = false;
    };

    form->dupeCheck().dupcheck();

    QCOMPARE(prompts(), QStringList {"Dupe"});
    QCOMPARE(fx->clock.sleptMs - sleptBefore, waitedMs);
    QCOMPARE(yields.doEvents, 0);
    // At every level, Off included, Dupe is spoken and DupeFlag is set to 1.
    QCOMPARE(logbook::entryState().DupeFlag, quint8(1));
}

void TestVoiceNavigation::aNewPromptCutsTheOnePlaying()
{
    forgetPrompts();
    blind()->BlindKeyPhone("Needspot");
    QVERIFY(blind()->playing());
    // closes is read after the first prompt has started, so the comparison counts only the close
    // caused by the second prompt cutting in.
    const int closes = player()->closes;
    blind()->BlindKeyPhone("Call");
    QCOMPARE(player()->closes, closes + 1);
    QCOMPARE(prompts(), (QStringList {"Needspot", "Call"}));
    QCOMPARE(blind()->MMControl1().Mode(), keying::WavePlayerControl::kModePlaying);
}

void TestVoiceNavigation::aMissingPromptPassesSilently()
{
    forgetPrompts();
    // The player fails with this text; fx->prompts is the record of message boxes, not of voice
    // prompts, and it must stay empty.
    player()->failWith = "The sound file cannot be read.";
    logbook::preferences().VoiceNavLevel = 2;
    field("txtPre")->setFocus();
    field("txtCall")->setFocus();
    QVERIFY(!blind()->playing());
    QCOMPARE(fx->prompts.records.size(), 0);
    // The failed prompts neither stop nor move the focus the operator gave.
    QCOMPARE(focused(), QString("txtCall"));
}

void TestVoiceNavigation::loadSelectsTheLevelAndSpeaksIt_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("spoken");
    // Option1 to Option3 stand for levels 0 to 2. Loading speaks NavDis for Off and NavEn
    // otherwise, and adds Call at level 1. Level 7 matches no option, so none is checked and
    // nothing is spoken.
    QTest::newRow("Off") << 0 << "Option1" << QStringList {"NavDis"};
    QTest::newRow("Call Only") << 1 << "Option2" << QStringList {"NavEn", "Call"};
    QTest::newRow("All Data Fields") << 2 << "Option3" << QStringList {"NavEn"};
    QTest::newRow("a spoiled level selects none") << 7 << QString() << QStringList {};
}

void TestVoiceNavigation::loadSelectsTheLevelAndSpeaksIt()
{
    QFETCH(int, level);
    QFETCH(QString, selected);
    QFETCH(QStringList, spoken);
    logbook::preferences().VoiceNavLevel = quint8(level);

    // The menu item loads and shows BlindFrm. The record is not cleared first, so the prompts
    // spoken while it loads are the ones compared.
    form->menuItem("mnuBlind")->trigger();

    keying::BlindFrm* w = form->findChild<keying::BlindFrm*>("BlindFrm");
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), "Voice Navigation Settings");
    // Only the option whose objectName equals selected is checked; with an empty selected, none is
    // checked.
    for (QRadioButton* option : {w->Option1, w->Option2, w->Option3})
        QCOMPARE(option->isChecked(), option->objectName() == selected);
    QCOMPARE(prompts(), spoken);
    // The label names ProgDir, the folder the prompt files are played from.
    QCOMPARE(w->Label7->text(),
        "Put the audio wave files in this program's working directory: " + start::folders().ProgDir);
}

void TestVoiceNavigation::optionsSpeakAndDoneSavesTheLevel_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("spoken");
    QTest::addColumn<int>("level");
    // Each click speaks at once; for Call Only, Call waits until NavEn has ended.
    QTest::newRow("Off") << "Option1" << QStringList {"NavDis"} << 0;
    QTest::newRow("Call Only: NavEn to its end, then Call")
        << "Option2" << QStringList {"NavEn", "Call"} << 1;
    QTest::newRow("All Data Fields") << "Option3" << QStringList {"NavEn"} << 2;
}

void TestVoiceNavigation::optionsSpeakAndDoneSavesTheLevel()
{
    QFETCH(QString, option);
    QFETCH(QStringList, spoken);
    QFETCH(int, level);
    // From a level that none of the rows chooses.
    logbook::preferences().VoiceNavLevel = 7;
    form->menuItem("mnuBlind")->trigger();
    keying::BlindFrm* w = blind();
    // The window must be exposed before its radio buttons are clicked; the prompts spoken while it
    // loaded are then forgotten.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    forgetPrompts();
    // "NavEn" ends 200 ms into the wait: "Call" follows it then, not before.
    const int sleptBefore = fx->clock.sleptMs;
    testing::RecordedYields yields;
    QStringList heardWhileWaiting;
    // Captures by reference: it ends NavEn once 200 ms have been slept and records the prompts
    // heard so far, so the last record shows what had been spoken during the final yield.
    yields.meanwhile = [&] {
        if (fx->clock.sleptMs - sleptBefore >= 200)
            player()->playing = false;
        heardWhileWaiting = prompts();
    };

    w->findChild<QRadioButton*>(option)->click();
    QCOMPARE(prompts(), spoken);
    // Only Call Only sleeps, exactly the 200 ms until NavEn ends; the other options speak one
    // prompt and return without sleeping.
    QCOMPARE(fx->clock.sleptMs - sleptBefore, level == 1 ? 200 : 0);
    if (level == 1)
        QCOMPARE(heardWhileWaiting, QStringList {"NavEn"});
    // Chosen, not yet taken: closing the window keeps the level as it was.
    w->close();
    QCOMPARE(logbook::preferences().VoiceNavLevel, 7);

    // Reopened, the window still shows the option clicked before it was closed; Command1 then
    // hides it and stores the level.
    form->menuItem("mnuBlind")->trigger();
    QVERIFY(w->findChild<QRadioButton*>(option)->isChecked());
    w->Command1->click();
    QVERIFY(w->isHidden());
    QCOMPARE(logbook::preferences().VoiceNavLevel, level);
    // The level is also written to nspref.txt, on its fifteenth line (index 14), trimmed of its
    // line ending.
    const QList<QByteArray> lines = fx->readFile("nspref.txt").split('\n');
    QVERIFY(lines.size() >= 15);
    QCOMPARE(lines[14].trimmed(), QByteArray::number(level));
}

void TestVoiceNavigation::fitsTheWholeScreen()
{
    // Twice the design screen: twice the size, centred, fonts grown by 1.5.
    testing::FakeScreen screen(19200, 14400);
    keying::BlindFrm* w = blind();
    // 880 by 608 is twice the design size; the expected position is the one that centres the
    // window.
    QCOMPARE(w->geometry(), QRect(200, 176, 880, 608));
    QCOMPARE(w->Command1->geometry(), QRect(640, 312, 162, 50));
    // 8.25 times 1.5 gives the expected 12.375 points.
    QCOMPARE(w->Command1->font().pointSizeF(), 8.25 * 1.5);
}

QTEST_MAIN(TestVoiceNavigation)
#include "tst_voice_navigation.moc"
