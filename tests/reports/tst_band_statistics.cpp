// Band statistics: the figures of a log loaded from "log.txt", as the window
// opened from the real main window's Statistics menu shows them, and the
// percentages of a full log.

#include "log/records.h"
#include "mainwin/form1.h"
#include "reports/band_statistics.h"
#include "support/main_window_test.h"
#include "support/modal_closer.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// Each test gets a new folder and a shown main window, and every window is closed once the test
// ends.
class TestBandStatistics : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void figuresOfTheLog_data();
    void figuresOfTheLog();
    void percentagesOfAFullLog_data();
    void percentagesOfAFullLog();
};

void TestBandStatistics::init()
{
    newFolder();
    QVERIFY(showWindow());
}

void TestBandStatistics::cleanup()
{
    closeAll();
}

void TestBandStatistics::figuresOfTheLog_data()
{
    QTest::addColumn<QStringList>("bands"); // one contact each
    // Counts for 160, 80, 40, 20, 15, 10, then percents, then the total.
    QTest::addColumn<QStringList>("figures");

    // An empty log still passes "40" as the band list, but with no times it holds no contacts, as
    // the count check confirms.
    QTest::newRow("an empty log") << QStringList {}
                                  << QStringList {
                                         "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
    QTest::newRow("one contact on 20 m") << QStringList {
        "20"} << QStringList {"0", "0", "0", "1", "0", "0", "0", "0", "0", "100", "0", "0", "1"};
    // 1 of 3 rounds down to 33 percent, so the three percents add up to 99, not 100.
    QTest::newRow("three bands: 33 each, 99 in all") << QStringList {"160", "40",
        "10"} << QStringList {"1", "0", "1", "0", "0", "1", "33", "0", "33", "0", "0", "33", "3"};
    // 2 of 3 is 66.6 percent, cut down to 66.
    QTest::newRow("two of three rounded down") << QStringList {
        "15", "15", "80"} << QStringList {"0", "1", "0", "0", "2", "0", "0", "33", "0", "0", "66", "0", "3"};
    // "6", "" and "40 " (trailing space) match none of the six bands, so they count only in the
    // total of 4; 1 in 4 on 40 is 25.
    QTest::newRow("other band texts count in the total only") << QStringList {"6", "", "40 ",
        "40"} << QStringList {"0", "0", "1", "0", "0", "0", "0", "0", "25", "0", "0", "0", "4"};
}

void TestBandStatistics::figuresOfTheLog()
{
    QFETCH(QStringList, bands);
    QFETCH(QStringList, figures);
    QList<qint64> seconds;
    // The contacts are one minute apart.
    for (int i = 0; i < bands.size(); ++i)
        seconds << i * 60;
    fx->writeFile("log.txt", testing::makeTimedLog(seconds, bands.isEmpty() ? QStringList {"40"} : bands));
    // The log just written is loaded before the statistics are asked for.
    form->mnuopen2();
    QCOMPARE(logbook::contactLog().QSOCount, bands.size());

    QStringList shown;
    QString heading;
    testing::ModalCloser closer;
    // The window is modal, so its labels are read and its Close button pressed from inside the
    // closer while it is up; a missing label shows as "(none)" so the comparison shows which one.
    closer.beforeDone = [&](QDialog* w) {
        for (int i = 0; i < 13; ++i) {
            auto* l = w->findChild<QLabel*>(QString("lblcon_%1").arg(i));
            shown << (l ? l->text() : QString("(none)"));
        }
        heading = w->findChild<QLabel*>("Label1")->text();
        auto* close = w->findChild<QPushButton*>("Command1");
        QCOMPARE(close->text(), QString("Close"));
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    };
    closer.arm();
    choose("mnuStats");
    QCOMPARE(closer.seen, 1);
    QCOMPARE(closer.name, QString("frmbndstats"));
    QCOMPARE(closer.caption, QString("   Band Statistics"));
    QVERIFY(closer.modal);
    // Once hidden the window is gone: the closer's pointer to it is null.
    QVERIFY2(closer.window.isNull(), "unloaded once hidden");
    QCOMPARE(heading, QString("Total Contacts by Band"));
    QCOMPARE(shown, figures);
}

void TestBandStatistics::percentagesOfAFullLog_data()
{
    QTest::addColumn<int>("on40");
    QTest::addColumn<int>("percent");
    // Counted in 16 bits, 10999 x 100 would overflow.
    QTest::newRow("all 11000 on one band") << 11000 << 100;
    QTest::newRow("all but one") << 10999 << 99;
    QTest::newRow("one in 11000") << 1 << 0;
}

void TestBandStatistics::percentagesOfAFullLog()
{
    QFETCH(int, on40);
    QFETCH(int, percent);
    logbook::ContactLog log;
    // A full log with the first on40 rows on 40 m and the rest on 20 m, which are figures 2 and 3.
    for (int i = 0; i < logbook::kMaxContacts; ++i) {
        logbook::LogRecord r;
        r.LogBand = i < on40 ? "40" : "20";
        log.rows.push_back(r);
    }
    log.QSOCount = logbook::kMaxContacts;
    const reports::BandStatistics s = reports::bandStatistics(log);
    QCOMPARE(s.total, logbook::kMaxContacts);
    QCOMPARE(s.counts[2], on40);
    // 10999 x 100 / 11000 is 99.99, cut down to 99, and 1 x 100 / 11000 cuts down to 0.
    QCOMPARE(s.percents[2], percent);
    QCOMPARE(s.counts[3], logbook::kMaxContacts - on40);
}

QTEST_MAIN(TestBandStatistics)
#include "tst_band_statistics.moc"
