// The UTC-offset check at start-up, with a settable clock and scripted input
// box, saving into a real "nspref.txt".

#include "log/preferences_file.h"
#include "log/records.h"
#include "log/utc_offset_check.h"
#include "start/folders.h"
#include "support/log_fixture.h"

#include <QFile>
#include <QTest>

// Each test gets a new fixture, whose clock and scripted input box CheckUTCOffset reads from.
class TestUtcOffset : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void offerFollowsTheClock_data();
    void offerFollowsTheClock();
    void promptTextAndTitle();
    void storedOffsetAfterARoundTripMatchesTheClock();
    void failedSaveKeepsTheOldOffset();

private:
    // Tests begin without this file, so its existence means CheckUTCOffset saved the preferences.
    bool prefFileWritten() const { return QFile::exists(fx->dir.filePath("nspref.txt")); }
    std::unique_ptr<testing::LogFixture> fx;
};

void TestUtcOffset::init()
{
    fx = std::make_unique<testing::LogFixture>();
}

void TestUtcOffset::cleanup()
{
    fx.reset();
}

void TestUtcOffset::offerFollowsTheClock_data()
{
    // The offered offset is the zone negated in hours: -330 minutes gives 5.5, 210 gives -3.5, and
    // -20 gives 20/60 shown as "0.33". A stored value equal to the offer brings no box. An empty
    // answer (Cancel), "abc" or "1e9" keeps the stored value, and a typed "6" replaces the offered
    // "5".
    QTest::addColumn<int>("zoneMinutes"); // east of UTC
    QTest::addColumn<float>("stored");
    QTest::addColumn<QString>("answer"); // "-" when no box is expected
    QTest::addColumn<QString>("offered");
    QTest::addColumn<float>("result");

    QTest::newRow("5:30 behind, OK on the offer") << -330 << 0.0f << "5.5"
                                                  << "5.5" << 5.5f;
    QTest::newRow("5:45 behind") << -345 << 0.0f << "5.75"
                                 << "5.75" << 5.75f;
    QTest::newRow("5 behind, stored 5: no box") << -300 << 5.0f << "-"
                                                << "" << 5.0f;
    QTest::newRow("5 behind, stored 0") << -300 << 0.0f << "5"
                                        << "5" << 5.0f;
    QTest::newRow("east of Greenwich") << 210 << 0.0f << "-3.5"
                                       << "-3.5" << -3.5f;
    QTest::newRow("20 minutes") << -20 << 0.0f << "0.33"
                                << "0.33" << 0.33f;
    QTest::newRow("operator types another offset") << -300 << 0.0f << "6"
                                                   << "5" << 6.0f;
    QTest::newRow("Cancel") << -330 << 0.0f << ""
                            << "5.5" << 0.0f;
    QTest::newRow("not a number") << -330 << 4.0f << "abc"
                                  << "5.5" << 4.0f;
    QTest::newRow("no zone is that far") << -330 << 4.0f << "1e9"
                                         << "5.5" << 4.0f;
}

void TestUtcOffset::offerFollowsTheClock()
{
    QFETCH(int, zoneMinutes);
    QFETCH(float, stored);
    QFETCH(QString, answer);
    QFETCH(QString, offered);
    QFETCH(float, result);
    // The clock takes the zone in seconds: -330 minutes is -19800 seconds.
    fx->clock.zoneOffsetSeconds = zoneMinutes * 60;
    logbook::stationInfo().UTCOffset = stored;
    // An answer is queued only when a box is expected; "-" marks the rows with none.
    if (answer != "-")
        fx->prompts.inputAnswers.enqueue(answer);

    logbook::CheckUTCOffset();

    QCOMPARE(logbook::stationInfo().UTCOffset, result);
    if (answer == "-") {
        QVERIFY(fx->prompts.records.isEmpty());
    } else {
        QCOMPARE(fx->prompts.records.size(), 1);
        QCOMPARE(fx->prompts.records[0].kind, testing::PromptRecord::Input);
        QCOMPARE(fx->prompts.records[0].defaultText, offered);
    }
    // The file is written exactly when the offset was taken.
    const bool taken = answer != "-" && result != stored;
    QCOMPARE(prefFileWritten(), taken);
    if (taken) {
        // 99 is overwritten by LoadPref, which shows that the file holds the result.
        logbook::stationInfo().UTCOffset = 99;
        logbook::LoadPref();
        QCOMPARE(logbook::stationInfo().UTCOffset, result);
    }
}

void TestUtcOffset::promptTextAndTitle()
{
    fx->clock.local = QDateTime(QDate(2012, 11, 3), QTime(20, 30, 15));
    // UTC is local time plus 5 h 30 min, so 20:30 local shows as 02:00 system time in the text.
    fx->clock.zoneOffsetSeconds = -330 * 60;
    logbook::CheckUTCOffset();

    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, QString("Update the Local Time / UTC Offset?"));
    QCOMPARE(fx->prompts.records[0].text,
        QString("Would you like to adjust the UTC offset for your local time setting?\r\n\r\n"
                "Current System Time: 02:00\r\n\r\n"
                "Current Local Time: 20:30\r\n\r\n"
                "Current Offset: 0\r\n\r\n"
                "Recommended Offset: 5.5\r\n\r\n"
                "Please click OK to accept the recommended change or Cancel to keep the current setting."));
    // No answer is queued here, and nothing is saved.
    QVERIFY(!prefFileWritten());
}

void TestUtcOffset::storedOffsetAfterARoundTripMatchesTheClock()
{
    fx->clock.zoneOffsetSeconds = -20 * 60;
    fx->prompts.inputAnswers.enqueue("0.33");
    logbook::CheckUTCOffset();
    QVERIFY(prefFileWritten());

    // Next start: the offset read back from the file equals the clock's.
    logbook::resetRecords();
    logbook::LoadPref();
    fx->prompts.records.clear();
    logbook::CheckUTCOffset();
    QVERIFY(fx->prompts.records.isEmpty());
}

void TestUtcOffset::failedSaveKeepsTheOldOffset()
{
    // ProgDir points to a folder that does not exist, so saving fails and the offset stays 4
    // despite the answer "5".
    start::folders().ProgDir = fx->dir.filePath("gone");
    fx->clock.zoneOffsetSeconds = -300 * 60;
    logbook::stationInfo().UTCOffset = 4;
    fx->prompts.inputAnswers.enqueue("5");
    logbook::CheckUTCOffset();
    QCOMPARE(logbook::stationInfo().UTCOffset, 4.0f);
}

QTEST_GUILESS_MAIN(TestUtcOffset)
#include "tst_utc_offset.moc"
