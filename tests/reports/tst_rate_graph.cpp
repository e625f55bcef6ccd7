// The rate graph's columns computed from small logs: where each contact
// lands, its rate over the last ten minutes, the bridging of gaps, the
// seven-column smoothing, the strip's colour carry, and where a row that
// cannot be placed stops the computation.

#include "log/rates.h"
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
    void stopsAtARowThatCannotBePlaced_data();
    void stopsAtARowThatCannotBePlaced();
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
    QTest::newRow("an earlier row stamped later counts")
        << QList<qint64> {0, 3000, 2990, 6000} << RatesByColumn {{748, 12}, {750, 6}};
    QTest::newRow("counting back stops at the first old contact")
        << QList<qint64> {0, 3000, 2000, 3100, 6000} << RatesByColumn {{775, 6}};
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

void TestRateGraph::stopsAtARowThatCannotBePlaced_data()
{
    QTest::addColumn<QList<qint64>>("seconds");
    QTest::addColumn<int>("unreadableRow"); // 0: every row readable
    QTest::addColumn<int>("reached");

    const int nothing = int(RateColumns::Stage::Nothing);
    const int marks = int(RateColumns::Stage::TimeMarks);
    const int columns = int(RateColumns::Stage::Columns);
    const QList<qint64> day = {0, 3000, 4000, 6000};
    QTest::newRow("every row placed") << day << 0 << columns;
    QTest::newRow("the first row unreadable") << day << 1 << nothing;
    QTest::newRow("the last row unreadable") << day << 4 << nothing;
    QTest::newRow("a middle row unreadable") << day << 2 << marks;
    QTest::newRow("every contact in the same second") << QList<qint64> {60, 60, 60} << 0 << marks;
    // 4 s columns below.
    QTest::newRow("a contact long before the first") << QList<qint64> {0, 3000, -600, 6000} << 0 << marks;
    QTest::newRow("a contact in the half column before the first")
        << QList<qint64> {0, 3000, -2, 6000} << 0 << columns;
    QTest::newRow("a contact in the last spare column") << QList<qint64> {0, 6400, 6000} << 0 << columns;
    QTest::newRow("a contact past the spare columns") << QList<qint64> {0, 6404, 6000} << 0 << marks;
}

void TestRateGraph::stopsAtARowThatCannotBePlaced()
{
    QFETCH(QList<qint64>, seconds);
    QFETCH(int, unreadableRow);
    QFETCH(int, reached);
    logbook::ContactLog log = testing::timedLog(seconds);
    if (unreadableRow > 0)
        log.row(unreadableRow).LogTime = "25:00:00";
    const RateColumns g = reports::rateColumns(log, kLegend, kBlack);
    QCOMPARE(int(g.reached), reached);
    if (g.reached != RateColumns::Stage::Nothing) {
        QCOMPARE(g.first, logbook::logSeconds("2012/11/03", "21:00:00").value() + seconds.first());
        QCOMPARE(g.span, seconds.last() - seconds.first());
    }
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
