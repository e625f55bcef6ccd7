// The CW settings as the settings window's controls hold them: their
// defaults and the change actions that run whoever sets a value.

#include "keying/cw_settings.h"
#include "keying/keying_state.h"
#include "support/fakes.h"

#include <QSignalSpy>
#include <QTest>

using keying::CWSettings;
using keying::TimingMode;

// Checks CWSettings on its own, with no window: the values it starts with, how setWordSpace clamps
// and reports a typed value, how stepCWSpeed, selectKeyingOption and selectTimingMode change it,
// how CalibrateCWLoop turns the clock's elapsed time into a loop count, and how the loop count's
// buttons scale a typed count. Each test builds a fresh CWSettings. The keying state returned by
// keying::cwSendState() lives outside any CWSettings, so init and cleanup reset it around every
// test. They also own the FakeClock whose per-reading advance the calibration test chooses. Each
// _data function feeds the test of the same name through QFETCH columns.
class TestCWSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void defaults();
    void wordSpaceNeverBelowMinusEight_data();
    void wordSpaceNeverBelowMinusEight();
    void speedSteps_data();
    void speedSteps();
    void keyingOptionsSetTheKeyingType_data();
    void keyingOptionsSetTheKeyingType();
    void timingOptions_data();
    void timingOptions();
    void calibration_data();
    void calibration();
    void loopCountButtons_data();
    void loopCountButtons();

private:
    // Made in init and dropped in cleanup, so no test sees a clock another test has advanced.
    std::unique_ptr<testing::FakeClock> clock;
};

void TestCWSettings::init()
{
    // The shared state is reset before the clock is made and again in cleanup, so a KeyingType
    // written by one test cannot leak into the next.
    keying::resetKeyingState();
    clock = std::make_unique<testing::FakeClock>();
}

void TestCWSettings::cleanup()
{
    clock.reset();
    keying::resetKeyingState();
}

void TestCWSettings::defaults()
{
    // A default-constructed object, with no file read: these are the values the settings window
    // starts from.
    const CWSettings s;
    // Every message slot, up to kMessages, starts empty.
    for (int i = 0; i < CWSettings::kMessages; ++i)
        QCOMPARE(s.MessageText(i), QString());
    // The numeric settings are held as text, as their boxes show them, so they compare against
    // strings.
    QCOMPARE(s.CWPort(), "0");
    QCOMPARE(s.CWSpeed(), "13");
    QCOMPARE(s.WordSpace(), "0");
    QCOMPARE(s.LPTAddress(), "&H378");
    QCOMPARE(s.ShowRemaining(), true);
    QCOMPARE(s.RepeatSeconds(), "0");
    // Timer is the starting mode, so the loop controls start disabled and no loop count has been
    // measured.
    QCOMPARE(s.timingMode(), TimingMode::Timer);
    QCOMPARE(s.loopControlsEnabled(), false);
    QCOMPARE(s.LoopsPer60ms(), 0.0);
    QCOMPARE(s.txtLoop(), "0");
    QCOMPARE(s.keyingOption(), uint8_t(0));
    // Constructing a CWSettings leaves the shared KeyingType and RSTText at their reset values.
    QCOMPARE(keying::cwSendState().KeyingType, uint8_t(0));
    QCOMPARE(keying::cwSendState().RSTText, QString());

    // The function keys' messages: F10 and F11 after F9, nothing else.
    QCOMPARE(CWSettings::messageIndexOfKey(112), 0);
    // Codes 112 to 120 map one to one onto indexes 0 to 8. Past that, 124 gives 9 and 122 gives
    // 10, while 121 and 123 give no index, so the index cannot be worked out as the code minus a
    // base.
    QCOMPARE(CWSettings::messageIndexOfKey(120), 8);
    QCOMPARE(CWSettings::messageIndexOfKey(124), 9);
    QCOMPARE(CWSettings::messageIndexOfKey(122), 10);
    QCOMPARE(CWSettings::messageIndexOfKey(121), std::nullopt);
    QCOMPARE(CWSettings::messageIndexOfKey(123), std::nullopt);
}

void TestCWSettings::wordSpaceNeverBelowMinusEight_data()
{
    // The text put into the box, and the text the settings hold and report afterwards.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Anything below -8 is replaced by exactly -8, not rounded: both -12 and -8.5 end as -8.
    QTest::newRow("-12 becomes -8") << "-12"
                                    << "-8";
    QTest::newRow("-8.5 becomes -8") << "-8.5"
                                     << "-8";
    QTest::newRow("-8 stays") << "-8"
                              << "-8";
    // The clamp works only downward; 40 is kept as typed.
    QTest::newRow("no upper bound") << "40"
                                    << "40";
    // Text that is not a number is kept untouched, so a lone minus sign typed on the way to a
    // negative value survives.
    QTest::newRow("a minus sign being typed stays") << "-"
                                                    << "-";
    QTest::newRow("not a number stays") << "abc"
                                        << "abc";
}

void TestCWSettings::wordSpaceNeverBelowMinusEight()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    CWSettings s;
    // The spy is attached before the set, so it counts the one change the set makes.
    QSignalSpy changed(&s, &CWSettings::WordSpaceChanged);
    s.setWordSpace(typed);
    QCOMPARE(s.WordSpace(), kept);
    // A bound box is told what it now holds; its echo changes nothing more.
    QCOMPARE(changed.size(), 1);
    // The signal carries the clamped text, so a box bound to it shows -8 at once after -12 is
    // typed.
    QCOMPARE(changed.first().first().toString(), kept);
    // Setting the value it already holds emits nothing more, which keeps a bound box's echo from
    // starting a loop.
    s.setWordSpace(kept);
    QCOMPARE(changed.size(), 1);
}

void TestCWSettings::speedSteps_data()
{
    // The speed text before, the step added, and the text expected after.
    QTest::addColumn<QString>("speed");
    QTest::addColumn<int>("by");
    QTest::addColumn<QString>("after");
    QTest::newRow("faster") << "13" << 1 << "14";
    // There is no upper bound: 99 steps up to 100.
    QTest::newRow("99 faster is 100") << "99" << 1 << "100";
    QTest::newRow("slower") << "13" << -1 << "12";
    // There is no lower bound either: 0 steps down to -1, unlike the word space's floor of -8.
    QTest::newRow("no lower bound") << "0" << -1 << "-1";
    // The step is added to the parsed value, so 12.5 + 1 shows as 13.5.
    QTest::newRow("a fraction keeps its fraction") << "12.5" << 1 << "13.5";
    QTest::newRow("not a number stays") << "fast" << 1 << "fast";
    QTest::newRow("empty stays") << "" << -1 << "";
}

void TestCWSettings::speedSteps()
{
    QFETCH(QString, speed);
    QFETCH(int, by);
    QFETCH(QString, after);
    CWSettings s;
    // The starting text is set before the spy exists, so only the step's own change is counted.
    s.setCWSpeed(speed);
    QSignalSpy changed(&s, &CWSettings::CWSpeedChanged);
    s.stepCWSpeed(by);
    QCOMPARE(s.CWSpeed(), after);
    // The change signal fires only when the text actually changes: once for a numeric step, and
    // not at all when "fast" or empty text stays as it was.
    QCOMPARE(changed.size(), after == speed ? 0 : 1);
}

void TestCWSettings::keyingOptionsSetTheKeyingType_data()
{
    // The option numbers tried; 4 is not among them.
    QTest::addColumn<int>("option");
    QTest::newRow("None") << 0;
    QTest::newRow("RTS") << 1;
    QTest::newRow("DTR") << 2;
    QTest::newRow("Printer") << 3;
    QTest::newRow("WinKey") << 5;
}

void TestCWSettings::keyingOptionsSetTheKeyingType()
{
    QFETCH(int, option);
    CWSettings s;
    // A stored 4 is kept as read until an option is chosen.
    keying::cwSendState().KeyingType = 4;
    QSignalSpy selected(&s, &CWSettings::keyingOptionSelected);
    // The choice overwrites the stored 4 in the shared KeyingType, and keyingOption() then reports
    // the same value.
    s.selectKeyingOption(uint8_t(option));
    QCOMPARE(keying::cwSendState().KeyingType, uint8_t(option));
    QCOMPARE(s.keyingOption(), uint8_t(option));
    // keyingOptionSelected fires exactly once for each selection.
    QCOMPARE(selected.size(), 1);
}

void TestCWSettings::timingOptions_data()
{
    QTest::addColumn<TimingMode>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    // Only Loop enables the loop controls; Timer and Sleep leave them disabled.
    QTest::newRow("Timer") << TimingMode::Timer << "Timer" << false;
    QTest::newRow("Sleep") << TimingMode::Sleep << "Sleep" << false;
    QTest::newRow("Loop") << TimingMode::Loop << "Loop" << true;
}

void TestCWSettings::timingOptions()
{
    QFETCH(TimingMode, mode);
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    CWSettings s;
    // A count is set beforehand, so choosing Loop finds it already measured.
    s.setLoopsPer60ms(1200000);
    // The window repaints its enabled controls before a measurement could
    // hold it.
    testing::RecordedYields yields;
    // meanwhile runs at each recorded yield and captures whether the loop controls were already
    // enabled when selectTimingMode let the event loop run.
    bool enabledWhenYielding = false;
    yields.meanwhile = [&] { enabledWhenYielding = s.loopControlsEnabled(); };
    s.selectTimingMode(mode);
    QCOMPARE(s.timingMode(), mode);
    QCOMPARE(CWSettings::timingModeName(mode), name);
    QCOMPARE(s.loopControlsEnabled(), enabled);
    // selectTimingMode yields once for Loop and never for Timer or Sleep.
    QCOMPARE(yields.doEvents, enabled ? 1 : 0);
    QCOMPARE(enabledWhenYielding, enabled);
    // A measured count is not measured again.
    QCOMPARE(s.LoopsPer60ms(), 1200000.0);
    // The box shows the count as whole-number text.
    QCOMPARE(s.txtLoop(), "1200000");

    // Going back to Timer disables the loop controls again.
    s.selectTimingMode(TimingMode::Timer);
    QCOMPARE(s.loopControlsEnabled(), false);
}

void TestCWSettings::calibration_data()
{
    // The clock's advance between its two readings, the loop count expected, and the box text
    // expected.
    QTest::addColumn<qint64>("elapsedUs");
    QTest::addColumn<double>("loops");
    QTest::addColumn<QString>("shown");
    // The rows are consistent with a count in inverse proportion to the elapsed time: 1200000 ×
    // 250 / 37 = 8108108.1, which is shown rounded as 8108108.
    QTest::newRow("250 ms") << qint64(250000) << 1200000.0 << "1200000";
    QTest::newRow("37 ms, rounded") << qint64(37000) << 8108108.0 << "8108108";
    // With no time seen to pass, the count is the number of passes the loop made.
    QTest::newRow("no time seen: the passes made") << qint64(0) << 5000000.0 << "5000000";
}

void TestCWSettings::calibration()
{
    QFETCH(qint64, elapsedUs);
    QFETCH(double, loops);
    QFETCH(QString, shown);
    CWSettings s;
    // The measurement reads the clock before and after the loop.
    clock->advancePerReadingUs = elapsedUs;
    // Called directly, so the count is measured even though Loop is not chosen.
    s.CalibrateCWLoop();
    QCOMPARE(s.LoopsPer60ms(), loops);
    // A direct calibration with zero elapsed time still sets the count, but the box keeps "0".
    QCOMPARE(s.txtLoop(), elapsedUs ? shown : QString("0"));

    // Choosing Loop while the count is 0 measures it, and shows the count
    // even when no time was seen to pass.
    CWSettings chosen;
    // Set before choosing Loop so the calibration inside selectTimingMode sees the elapsed time.
    // It is set back to 0 straight afterwards so later clock readings in this test see no
    // movement.
    clock->advancePerReadingUs = elapsedUs;
    chosen.selectTimingMode(TimingMode::Loop);
    clock->advancePerReadingUs = 0;
    QCOMPARE(chosen.LoopsPer60ms(), loops);
    // Reached through selectTimingMode, the box shows the count even for the zero-elapsed row,
    // unlike the direct call above.
    QCOMPARE(chosen.txtLoop(), shown);
}

void TestCWSettings::loopCountButtons_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("faster");
    QTest::addColumn<QString>("after");
    QTest::addColumn<double>("loops");
    // 1200000 × 0.9 = 1080000.
    QTest::newRow("faster: times 0.9") << "1200000" << true << "1080000" << 1080000.0;
    // 1200000 × 1.111111111111 = 1333333.33, shown whole as 1333333.
    QTest::newRow("slower: times 1.111111111111, not 10/9") << "1200000" << false << "1333333" << 1333333.0;
    // 5 × 0.9 = 4.5, a tie, which goes to the even 4 rather than up to 5.
    QTest::newRow("faster, halves to the even neighbour") << "5" << true << "4" << 4.0;
    // Text that is not a number leaves both the text and the earlier count of 777 as they were.
    QTest::newRow("faster on no number: nothing") << "many" << true << "many" << 777.0;
    QTest::newRow("slower on no number: nothing") << "" << false << "" << 777.0;
}

void TestCWSettings::loopCountButtons()
{
    QFETCH(QString, count);
    QFETCH(bool, faster);
    QFETCH(QString, after);
    QFETCH(double, loops);
    CWSettings s;
    // 777 marks the count before typing, so a count left unchanged can be told apart from one that
    // was replaced.
    s.setLoopsPer60ms(777);
    // Typed into the box: a number becomes the count, anything else leaves
    // the count as it was.
    s.setTxtLoop(count);
    // Faster scales the count by 0.9 and Slower by 1.111111111111, each shown as whole-number
    // text.
    if (faster)
        s.cmdLoopFaster_Click();
    else
        s.cmdLoopSlower_Click();
    QCOMPARE(s.txtLoop(), after);
    QCOMPARE(s.LoopsPer60ms(), loops);
}

QTEST_MAIN(TestCWSettings)
#include "tst_cw_settings.moc"
