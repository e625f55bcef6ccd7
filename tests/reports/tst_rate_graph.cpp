// The rate graph's columns computed from small logs: where each contact
// lands, its rate over the last ten minutes, the bridging of gaps, the
// seven-column smoothing, the strip's colour carry, the time from the
// earliest contact to the latest whatever their rows, and the rows whose
// time cannot be read left out.

#include "log/rates.h"
#include "platform/forms.h"
#include "reports/rate_graph.h"
#include "support/log_fixture.h"

#include <QImage>
#include <QTest>

using reports::RateColumns;

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);

// The legend's colours, 160 m to 6 m.
const std::array<QColor, reports::kRateBands> kLegend
    = {kWhite, kBlue, kRed, kGreen, QColor(128, 255, 255), QColor(255, 0, 255), kYellow};

// With the last contact 90000 s after the first, a column is 60 s wide and
// a contact `c` minutes after the first lands in column c (the first in 1).
constexpr qint64 kMinute = 60;
constexpr qint64 kFullSpan = 1500 * kMinute;

RateColumns columnsOf(
    const QList<qint64>& seconds, const QStringList& bands = {"40"}, const QColor& background = kBlack)
{
    const logbook::ContactLog log = testing::timedLog(seconds, bands);
    return reports::rateColumns(log, kLegend, background);
}

using RatesByColumn = QMap<int, double>;
using ColorsByColumn = QMap<int, QColor>;

bool near(double a, double b)
{
    return std::abs(a - b) < 1e-4;
}

} // namespace

class TestRateGraph : public QObject {
    Q_OBJECT
private slots:
    void bridgingAndSmoothing_data();
    void bridgingAndSmoothing();
    void contactColumnsAndRates_data();
    void contactColumnsAndRates();
    void stripColorCarry_data();
    void stripColorCarry();
    void spanRunsFromTheEarliestToTheLatest_data();
    void spanRunsFromTheEarliestToTheLatest();
    void rowOrderDoesNotMatter_data();
    void rowOrderDoesNotMatter();
    void marks();
    void paintsLineAndStripInTheFrame();
};

void TestRateGraph::bridgingAndSmoothing_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<double>("bridged"); // RawRate once the gaps are bridged
    QTest::addColumn<double>("plotted"); // PlotRate once smoothed

    // Contacts in columns 1 (rate 6), 100 (rate 6) and 130 (two contacts,
    // rate 12), then none below column 1400.
    QTest::newRow("the first contact") << 1 << 6.0 << 6.0;
    QTest::newRow("a gap too wide to bridge stays 0") << 2 << 0.0 << 0.0;
    QTest::newRow("columns below 7 are not smoothed") << 6 << 0.0 << 0.0;
    QTest::newRow("the first smoothed column sees column 1") << 7 << 0.0 << 6.0;
    QTest::newRow("the last column left of the ramp") << 84 << 0.0 << 0.0;
    QTest::newRow("the ramp starts at its left neighbour, 0") << 85 << 0.0 << 0.0;
    QTest::newRow("the ramp rises 0.4 a column") << 86 << 0.4 << 0.4;
    QTest::newRow("the ramp's top") << 99 << 5.6 << 4.4;
    QTest::newRow("a contact column, smoothed over the ramp") << 100 << 6.0 << 4.8;
    QTest::newRow("101: the smoothing runs on past the contact") << 101 << 0.0 << 5.0;
    QTest::newRow("102") << 102 << 0.0 << 5.2;
    QTest::newRow("103") << 103 << 0.0 << 5.4;
    QTest::newRow("104") << 104 << 0.0 << 5.6;
    QTest::newRow("105") << 105 << 0.0 << 5.8;
    QTest::newRow("106: only the contact column left in the window") << 106 << 0.0 << 6.0;
    QTest::newRow("107: seven empty columns drop to 0") << 107 << 0.0 << 0.0;
    QTest::newRow("the column before the second ramp") << 114 << 0.0 << 0.0;
    QTest::newRow("the second ramp starts at 0") << 115 << 0.0 << 0.0;
    QTest::newRow("the second ramp rises 0.8 a column") << 129 << 11.2 << 8.8;
    QTest::newRow("two contacts ten minutes apart at most") << 130 << 12.0 << 9.6;
    QTest::newRow("136: the contact column alone in the window") << 136 << 0.0 << 12.0;
    QTest::newRow("137") << 137 << 0.0 << 0.0;
}

void TestRateGraph::bridgingAndSmoothing()
{
    QFETCH(int, column);
    QFETCH(double, bridged);
    QFETCH(double, plotted);
    // 7790 s is column 129.8, rounded to 130.
    const RateColumns g
        = columnsOf({0, 100 * kMinute, 7790, 130 * kMinute, 1400 * kMinute, 1450 * kMinute, kFullSpan});
    QCOMPARE(g.reached, RateColumns::Stage::Columns);
    QVERIFY2(
        near(g.RawRate[size_t(column)], bridged), qPrintable(QString::number(g.RawRate[size_t(column)])));
    QVERIFY2(
        near(g.PlotRate[size_t(column)], plotted), qPrintable(QString::number(g.PlotRate[size_t(column)])));
    QCOMPARE(g.PlotRate[0], 0.0f);
    QCOMPARE(g.min, 0.0f);
}

void TestRateGraph::contactColumnsAndRates_data()
{
    QTest::addColumn<QList<qint64>>("seconds");
    QTest::addColumn<RatesByColumn>("rates"); // RawRate by contact column

    QTest::newRow("599 s apart count together")
        << QList<qint64> {0, 599} << RatesByColumn {{1, 6}, {1500, 12}};
    QTest::newRow("600 s apart do not") << QList<qint64> {0, 600} << RatesByColumn {{1, 6}, {1500, 6}};
    // 86399 s make 57.6 s columns: a contact a second after the first is in
    // column 0, which is never drawn, and the last still lands in 1500.
    QTest::newRow("first half column goes to column 0")
        << QList<qint64> {0, 1, 86399} << RatesByColumn {{0, 12}, {1, 6}, {1500, 6}};
    // 4 s columns: 3002 s is column 750.5, 3006 s column 751.5.
    QTest::newRow("halves go to the even column")
        << QList<qint64> {0, 3002, 3006, 6000} << RatesByColumn {{750, 6}, {752, 12}, {1500, 6}};
    QTest::newRow("a later contact in the same column overwrites")
        << QList<qint64> {0, 3000, 3001, 6000} << RatesByColumn {{750, 12}, {1500, 6}};
    // A row entered later with an earlier time counts where its time puts
    // it: 2990 s is column 747.5, rounded to 748.
    QTest::newRow("a later row stamped earlier")
        << QList<qint64> {0, 3000, 2990, 6000} << RatesByColumn {{748, 6}, {750, 12}};
    QTest::newRow("every contact of the ten minutes counts, whatever its row")
        << QList<qint64> {0, 3000, 2000, 3100, 6000} << RatesByColumn {{500, 6}, {750, 6}, {775, 12}};
    QTest::newRow("contacts in the same second count in row order")
        << QList<qint64> {0, 3000, 3000, 2998, 6000} << RatesByColumn {{750, 18}, {1500, 6}};
}

void TestRateGraph::contactColumnsAndRates()
{
    QFETCH(QList<qint64>, seconds);
    QFETCH(RatesByColumn, rates);
    const RateColumns g = columnsOf(seconds);
    QCOMPARE(g.reached, RateColumns::Stage::Columns);
    for (auto it = rates.cbegin(); it != rates.cend(); ++it)
        QVERIFY2(near(g.RawRate[size_t(it.key())], it.value()),
            qPrintable(QString("column %1: %2").arg(it.key()).arg(g.RawRate[size_t(it.key())])));
}

void TestRateGraph::stripColorCarry_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QList<qint64>>("minutes"); // contact columns
    QTest::addColumn<QStringList>("bands");
    QTest::addColumn<ColorsByColumn>("strip");

    const QList<qint64> spread = {0, 3, 5, 30, 1500};
    const QStringList bands = {"20", "", "40", "80", "20"};
    // Column 2 is bridged, 3 on no band of the legend, 6 at 0, 7 to 11
    // smoothed after a drop to 0, 16 on the ramp to column 30.
    QTest::newRow("black: columns without a band carry the colour on their left")
        << kBlack << spread << bands
        << ColorsByColumn {{1, kGreen}, {2, kGreen}, {3, kGreen}, {4, kGreen}, {5, kRed}, {6, kBlack},
               {7, kBlack}, {16, kBlack}, {30, kBlue}, {31, kBlue}};
    QTest::newRow("white: a drop to 0 ends the carry")
        << kWhite << spread << bands
        << ColorsByColumn {{1, kGreen}, {3, kGreen}, {5, kRed}, {6, kWhite}, {7, kWhite}, {16, kWhite},
               {30, kBlue}, {31, kBlue}, {1200, kWhite}};
    QTest::newRow("white: 160 m with nothing carried yet is black")
        << kWhite << QList<qint64> {0, 3, 1500} << QStringList {"160", "20", "20"}
        << ColorsByColumn {{1, kBlack}, {2, kBlack}, {3, kGreen}, {4, kWhite}};
    QTest::newRow("black: 160 m is white, 6 m yellow")
        << kBlack << QList<qint64> {0, 3, 1500} << QStringList {"160", "6", "6"}
        << ColorsByColumn {{1, kWhite}, {2, kWhite}, {3, kYellow}};
    QTest::newRow("black: an unknown band first is black")
        << kBlack << QList<qint64> {0, 3, 1500} << QStringList {"2", "15", "15"}
        << ColorsByColumn {{1, kBlack}, {2, kBlack}, {3, QColor(128, 255, 255)}};
}

void TestRateGraph::stripColorCarry()
{
    QFETCH(QColor, background);
    QFETCH(QList<qint64>, minutes);
    QFETCH(QStringList, bands);
    QFETCH(ColorsByColumn, strip);
    QList<qint64> seconds;
    for (qint64 m : minutes)
        seconds << m * kMinute;
    const RateColumns g = columnsOf(seconds, bands, background);
    QCOMPARE(g.reached, RateColumns::Stage::Columns);
    for (auto it = strip.cbegin(); it != strip.cend(); ++it)
        QVERIFY2(QColor::fromRgb(g.StripColor[size_t(it.key())]) == it.value(),
            qPrintable(
                QString("column %1: %2").arg(it.key()).arg(QColor(g.StripColor[size_t(it.key())]).name())));
}

void TestRateGraph::spanRunsFromTheEarliestToTheLatest_data()
{
    QTest::addColumn<QList<qint64>>("seconds");
    QTest::addColumn<QList<int>>("unreadable"); // rows whose time cannot be read
    QTest::addColumn<int>("reached");
    QTest::addColumn<qint64>("first"); // seconds after the contest's start
    QTest::addColumn<qint64>("span");

    const int nothing = int(RateColumns::Stage::Nothing);
    const int marks = int(RateColumns::Stage::TimeMarks);
    const int columns = int(RateColumns::Stage::Columns);
    const QList<qint64> day = {0, 3000, 4000, 6000};
    QTest::newRow("in time order") << day << QList<int> {} << columns << qint64(0) << qint64(6000);
    QTest::newRow("the first row unreadable")
        << day << QList<int> {1} << columns << qint64(3000) << qint64(3000);
    QTest::newRow("the last row unreadable") << day << QList<int> {4} << columns << qint64(0) << qint64(4000);
    QTest::newRow("a middle row unreadable") << day << QList<int> {2} << columns << qint64(0) << qint64(6000);
    QTest::newRow("one row readable") << day << QList<int> {1, 2, 4} << marks << qint64(4000) << qint64(0);
    QTest::newRow("no row readable") << day << QList<int> {1, 2, 3, 4} << nothing << qint64(0) << qint64(0);
    QTest::newRow("every contact in the same second")
        << QList<qint64> {60, 60, 60} << QList<int> {} << marks << qint64(60) << qint64(0);
    QTest::newRow("a last row long before the first")
        << QList<qint64> {0, 3000, 6000, -86400} << QList<int> {} << columns << qint64(-86400)
        << qint64(92400);
    QTest::newRow("the latest contact in a middle row")
        << QList<qint64> {0, 9000, 3000, 6000} << QList<int> {} << columns << qint64(0) << qint64(9000);
    QTest::newRow("newest first") << QList<qint64> {6000, 4000, 3000, 0} << QList<int> {} << columns
                                  << qint64(0) << qint64(6000);
}

void TestRateGraph::spanRunsFromTheEarliestToTheLatest()
{
    QFETCH(QList<qint64>, seconds);
    QFETCH(QList<int>, unreadable);
    QFETCH(int, reached);
    QFETCH(qint64, first);
    QFETCH(qint64, span);
    logbook::ContactLog log = testing::timedLog(seconds);
    for (int row : unreadable)
        log.row(row).LogTime = "25:00:00";
    const RateColumns g = reports::rateColumns(log, kLegend, kBlack);
    QCOMPARE(int(g.reached), reached);
    if (g.reached == RateColumns::Stage::Nothing)
        return;
    QCOMPARE(g.first, logbook::logSeconds("2012/11/03", "21:00:00").value() + first);
    QCOMPARE(g.span, span);
    QCOMPARE(reports::timeMark(g, 0), testing::contestStart().addSecs(first));
    QCOMPARE(reports::timeMark(g, 14), testing::contestStart().addSecs(first + span));
    if (g.reached != RateColumns::Stage::Columns)
        return;
    // The earliest contact stands in column 1 and the latest in column 1500.
    QVERIFY(g.RawRate[1] > 0);
    QVERIFY(g.RawRate[1500] > 0);
    QVERIFY(g.max > 0);
}

void TestRateGraph::rowOrderDoesNotMatter_data()
{
    QTest::addColumn<QList<int>>("order"); // the rows of the log in time order, as they stand in the log

    // Seventeen contacts over ten hours on three bands, all at different
    // seconds; each case puts the same contacts in other rows.
    QTest::newRow("two late rows with earlier times appended")
        << QList<int> {0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 4, 9};
    QTest::newRow("the first rows entered last")
        << QList<int> {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 1};
    QTest::newRow("a middle row stamped later")
        << QList<int> {0, 1, 2, 3, 4, 5, 6, 12, 7, 8, 9, 10, 11, 13, 14, 15, 16};
    QTest::newRow("newest first") << QList<int> {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
}

void TestRateGraph::rowOrderDoesNotMatter()
{
    QFETCH(QList<int>, order);
    const QList<qint64> inTime = {
        0, 240, 400, 420, 900, 4000, 4100, 4130, 4160, 4500, 11000, 11005, 20000, 20100, 20400, 30000, 36000};
    const QStringList bands = {
        "20", "20", "40", "20", "40", "80", "80", "", "80", "80", "160", "40", "40", "20", "20", "6", "10"};
    QList<qint64> seconds;
    QStringList rowBands;
    for (int i : order) {
        seconds << inTime[i];
        rowBands << bands[i];
    }
    const RateColumns expected = columnsOf(inTime, bands);
    QCOMPARE(expected.reached, RateColumns::Stage::Columns);
    const RateColumns g = columnsOf(seconds, rowBands);
    QCOMPARE(g.reached, RateColumns::Stage::Columns);
    QCOMPARE(g.first, expected.first);
    QCOMPARE(g.span, expected.span);
    QVERIFY(g.RawRate == expected.RawRate);
    QVERIFY(g.PlotRate == expected.PlotRate);
    QVERIFY(g.StripColor == expected.StripColor);
    QCOMPARE(g.min, expected.min);
    QCOMPARE(g.max, expected.max);
}

void TestRateGraph::marks()
{
    // Fourteen hours from the first contact to the last: a time mark on
    // every hour, across midnight.
    const RateColumns g = columnsOf({0, 600, 30000, 14 * 3600});
    const QStringList times = {"21:00", "22:00", "23:00", "00:00", "01:00", "02:00", "03:00", "04:00",
        "05:00", "06:00", "07:00", "08:00", "09:00", "10:00", "11:00"};
    for (int i = 0; i < reports::kTimeMarks; ++i) {
        QCOMPARE(reports::timeMark(g, i).toString("HH:mm"), times[i]);
        QCOMPARE(reports::timeMark(g, i).toString("MM/dd"), i < 3 ? QString("11/03") : QString("11/04"));
    }
    QCOMPARE(reports::valueMark(g, 0), double(g.min));
    QCOMPARE(reports::valueMark(g, 16), double(g.max));
    QVERIFY(near(reports::valueMark(g, 8), (g.min + g.max) / 2.0));

    QCOMPARE(reports::valueMarkText(6), QString("6.0"));
    QCOMPARE(reports::valueMarkText(1234.56), QString("1234.6"));
    QCOMPARE(reports::valueMarkText(12345.0), QString("12345.0"));
    QCOMPARE(reports::valueMarkText(0.25), QString("0.3"));
    QCOMPARE(reports::valueMarkText(0), QString("0.0"));
}

void TestRateGraph::paintsLineAndStripInTheFrame()
{
    // Three hours on 20 m, then three on 40 m.
    QList<qint64> seconds;
    QStringList bands;
    for (int i = 0; i <= 360; ++i) {
        seconds << i * 60;
        bands << (i < 180 ? "20" : "40");
    }
    const RateColumns g = columnsOf(seconds, bands);
    QVERIFY(g.max > g.min);
    // A frame of 1500 pixels, so that a column is a pixel.
    reports::GraphFrame frame;
    frame.left = 150, frame.right = 150 + 1500 * 15, frame.top = 150, frame.bottom = 3150;
    frame.stripTop = 3300, frame.stripBottom = 3450;
    QImage canvas(1700, 250, QImage::Format_RGB32);
    canvas.fill(kBlack);
    QVERIFY(reports::paintRateColumns(canvas, g, frame));
    // The strip: green under the first half, red under the second.
    QCOMPARE(canvas.pixelColor(10 + 300, 225), kGreen);
    QCOMPARE(canvas.pixelColor(10 + 1200, 225), kRed);
    QCOMPARE(canvas.pixelColor(10 + 300, 240), kBlack);
    // The line: every column's rate is 60 here (ten contacts in ten minutes,
    // the first minutes apart), so min and max differ only at the start.
    int blue = 0;
    for (int y = 0; y < canvas.height(); ++y)
        blue += canvas.pixelColor(10 + 750, y) == reports::kRateLineBlue;
    QCOMPARE(blue, 1);
    // Before the first contact the rate is 0, below the lowest mark (6):
    // the line to it stays within the frame, above the strip and the time
    // marks.
    const int bottom = platform::twipsToPixels(frame.bottom);
    QStringList below;
    for (int y = bottom + 1; y < canvas.height(); ++y) {
        for (int x = 0; x < 40; ++x) {
            if (canvas.pixelColor(x, y) == reports::kRateLineBlue)
                below << QString("(%1, %2)").arg(x).arg(y);
        }
    }
    QVERIFY2(below.isEmpty(), qPrintable("the line runs below the frame at " + below.join(' ')));

    // No scale when every column has the same value: nothing is drawn.
    RateColumns flat = g;
    flat.min = flat.max;
    QImage untouched(100, 100, QImage::Format_RGB32);
    untouched.fill(kBlack);
    const QImage before = untouched;
    QVERIFY(!reports::paintRateColumns(untouched, flat, frame));
    QCOMPARE(untouched, before);
}

QTEST_MAIN(TestRateGraph)
#include "tst_rate_graph.moc"
