// The rules both band maps draw by, without a window: the window narrowed to
// the spots, the scale captions, the age colours and the tool tip.

#include "spots/map_scale.h"
#include "spots/spectrum_map.h"
#include "spots/spot_table.h"

#include <QTest>

namespace {

// Gathers the five captions of one row, scale positions 0 to 4, for the window from low to high,
// so a case can compare the whole row at once.
QStringList captions(float low, float high)
{
    QStringList texts;
    for (int k = 0; k < 5; ++k)
        texts << spots::scaleCaption(low, high, k);
    return texts;
}

} // namespace

class TestMapScale : public QObject {
    Q_OBJECT
private slots:
    // Every case starts from an empty spot table, because the cases write into the one shared
    // table and a frequency left from an earlier case would change the narrowed window.
    void init() { spots::resetSpotTable(); }

    void narrowedToTheSpots_data();
    void narrowedToTheSpots();
    void frequencyText_data();
    void frequencyText();
    void ageColours_data();
    void ageColours();
    void toolTipInUtc_data();
    void toolTipInUtc();
    void rowOfAFrequency_data();
    void rowOfAFrequency();
};

void TestMapScale::narrowedToTheSpots_data()
{
    QTest::addColumn<QList<float>>("frequencies"); // from slot 49 down
    QTest::addColumn<float>("low");
    QTest::addColumn<float>("high");
    QTest::addColumn<QStringList>("texts");
    // The captions run from one kilohertz below the lowest spot to one above the highest: 14.025
    // and 14.070 give 14.024 to 14.071, in steps of 47/4 = 11.75 kHz.
    QTest::newRow("two spots") << QList<float> {14.025f, 14.070f} << 14.0f << 14.35f
                               << QStringList {"14.024", "14.036", "14.047", "14.059", "14.071"};
    QTest::newRow("40 m") << QList<float> {7.010f, 7.040f} << 7.0f << 7.3f
                          << QStringList {"7.009", "7.017", "7.025", "7.033", "7.041"};
    // A single spot, or several on one frequency, leaves no width to narrow to, so the row keeps
    // the full window of 14.000 to 14.350.
    QTest::newRow("one spot: whole window") << QList<float> {14.025f} << 14.0f << 14.35f
                                            << QStringList {"14.000", "14.088", "14.175", "14.263", "14.350"};
    QTest::newRow("several on one frequency") << QList<float> {14.025f, 14.025f,
        14.025f} << 14.0f << 14.35f << QStringList {"14.000", "14.088", "14.175", "14.263", "14.350"};
    // Frequencies exactly on the window's ends count as outside it, as do spots of other bands and
    // deleted slots (frequency 0), so these rows also keep the full window.
    QTest::newRow("on the window's ends: outside") << QList<float> {
        14.0f, 14.35f} << 14.0f << 14.35f << QStringList {"14.000", "14.088", "14.175", "14.263", "14.350"};
    QTest::newRow("other bands and deleted slots") << QList<float> {5.3f, 0.0f, 7.02f,
        14.1f} << 14.0f << 14.35f << QStringList {"14.000", "14.088", "14.175", "14.263", "14.350"};
    // Spots closer than the three decimals can tell apart would give
    // captions that repeat ("7.028, 7.028, 7.029"): the window is widened
    // to whole kilohertz, four at least, so every caption differs.
    QTest::newRow("100 Hz apart: whole kilohertz") << QList<float> {
        7.028f, 7.0281f} << 7.0f << 7.3f << QStringList {"7.027", "7.028", "7.029", "7.030", "7.031"};
    QTest::newRow("1 kHz apart") << QList<float> {14.025f, 14.026f} << 14.0f << 14.35f
                                 << QStringList {"14.024", "14.025", "14.026", "14.027", "14.028"};
    // On 2 m the same rule holds: 144.2 and 144.2001 give 144.199 to 144.203, one kilohertz per
    // caption.
    QTest::newRow("2 m, 100 Hz apart") << QList<float> {144.2f, 144.2001f} << 144.0f << 148.0f
                                       << QStringList {"144.199", "144.200", "144.201", "144.202", "144.203"};
    // A window with low and high both 0 stays at zero width, so each caption is ".000".
    QTest::newRow("empty window") << QList<float> {14.025f, 14.07f} << 0.0f << 0.0f
                                  << QStringList {".000", ".000", ".000", ".000", ".000"};
}

void TestMapScale::narrowedToTheSpots()
{
    QFETCH(QList<float>, frequencies);
    QFETCH(float, low);
    QFETCH(float, high);
    QFETCH(QStringList, texts);
    spots::SpotTable& t = spots::spotTable();
    for (int n = 0; n < frequencies.size(); ++n)
        t.SpotFreq[size_t(spots::kNewestSlot - n)] = frequencies[n];
    // The high end is passed first. The case reads low and high again after the call, so the
    // narrowed window comes back through these two variables.
    spots::FindSpotRange(high, low, t);
    QCOMPARE(captions(low, high), texts);
}

void TestMapScale::frequencyText_data()
{
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("text");
    QTest::newRow("three decimals") << 14.0 << "14.000";
    QTest::newRow("rounded") << 21.08349 << "21.083";
    QTest::newRow("no leading zero") << 0.5 << ".500";
    QTest::newRow("zero") << 0.0 << ".000";
    // 7.0625 and 7.1875 are exact in binary, so they are true ties: the first rounds down to 7.062
    // and the second up to 7.188, both to the even digit.
    QTest::newRow("a tie goes down to the even digit") << 7.0625 << "7.062";
    QTest::newRow("a tie goes up to the even digit") << 7.1875 << "7.188";
    // 14.025f widened to double is slightly below 14.025 (14.02499961…), yet its text is still
    // 14.025.
    QTest::newRow("single precision seen as it is") << double(14.025f) << "14.025";
}

void TestMapScale::frequencyText()
{
    QFETCH(double, mhz);
    QFETCH(QString, text);
    QCOMPARE(spots::mapFrequencyText(mhz), text);
}

void TestMapScale::ageColours_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QColor>("colour"); // invalid: not shown
    // Bands of age: under 600 s is yellow, 600 to 1799 s white, 1800 to 3599 s grey, and from 3600
    // s there is no colour; the invalid QColor stands for that.
    const QColor yellow(255, 255, 128), white(255, 255, 255), grey(192, 192, 192);
    QTest::newRow("just filed") << qint64(0) << yellow;
    QTest::newRow("599 s") << qint64(599) << yellow;
    QTest::newRow("600 s") << qint64(600) << white;
    QTest::newRow("1799 s") << qint64(1799) << white;
    QTest::newRow("1800 s") << qint64(1800) << grey;
    QTest::newRow("59 min 59 s") << qint64(3599) << grey;
    QTest::newRow("an hour") << qint64(3600) << QColor();
}

void TestMapScale::ageColours()
{
    QFETCH(qint64, seconds);
    QFETCH(QColor, colour);
    const std::optional<QColor> c = spots::spotAgeColour(seconds);
    // The optional must be present exactly when the row's colour is valid, and only a present
    // value is compared.
    QCOMPARE(c.has_value(), colour.isValid());
    if (c)
        QCOMPARE(*c, colour);
}

void TestMapScale::toolTipInUtc_data()
{
    QTest::addColumn<float>("offset");
    QTest::addColumn<QString>("tip");
    // The offset is added to the stored local time to give UTC. 21:30:15 plus 5 h wraps past
    // midnight to 02:30:15, and minus 3.5 h gives 18:00:15.
    QTest::newRow("five hours west") << 5.0f << "K1ABC  14.025  02:30:15";
    QTest::newRow("half-hour zone east") << -3.5f << "K1ABC  14.025  18:00:15";
    QTest::newRow("UTC") << 0.0f << "K1ABC  14.025  21:30:15";
}

void TestMapScale::toolTipInUtc()
{
    QFETCH(float, offset);
    QFETCH(QString, tip);
    spots::SpotTable& t = spots::spotTable();
    t.SpotCall[7] = "K1ABC";
    t.SpotFreq[7] = 14.025f;
    t.SpotTime[7] = QDateTime(QDate(2012, 11, 3), QTime(21, 30, 15));
    // The expected tip is the call, two blanks, the frequency to three decimals, two blanks, then
    // the UTC time.
    QCOMPARE(spots::spotToolTip(t, 7, offset), tip);
}

void TestMapScale::rowOfAFrequency_data()
{
    QTest::addColumn<float>("mhz");
    QTest::addColumn<int>("row");
    // Rows are numbered from 160 m at 0, so 30 m is 3, 20 m is 4, 17 m is 5 and 2 m is 10.
    QTest::newRow("30 m, which the main band map lacks") << 10.12f << 3;
    QTest::newRow("20 m") << 14.025f << 4;
    QTest::newRow("17 m") << 18.1f << 5;
    QTest::newRow("2 m") << 146.0f << 10;
    QTest::newRow("60 m: no row") << 5.357f << -1;
    // The exact ends of a band's window are outside every row, as FindSpotRange also treats them.
    // 60 m and a deleted spot (0) likewise give -1.
    QTest::newRow("a row's low end") << 7.0f << -1;
    QTest::newRow("a row's high end") << 7.3f << -1;
    QTest::newRow("deleted") << 0.0f << -1;
}

void TestMapScale::rowOfAFrequency()
{
    QFETCH(float, mhz);
    QFETCH(int, row);
    QCOMPARE(spots::spectrumRowOf(mhz), row);
}

QTEST_GUILESS_MAIN(TestMapScale)
#include "tst_map_scale.moc"
