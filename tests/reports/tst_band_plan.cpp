// The band plan file, the sideband choice made from it, and where the
// privileges of one class are drawn: the plan shipped beside the program and
// small plans written into a temporary folder.

#include "log/band_plan.h"
#include "reports/privileges_layout.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using logbook::BandPlanRow;

// Registering the row vector as a metatype lets it serve as a QTest data column.
Q_DECLARE_METATYPE(std::vector<BandPlanRow>)

namespace {

QString shippedPlanPath()
{
    // The folder is fixed at build time by QUENDA_SEED_DIR, joined to the file name by string
    // literal pasting.
    return QStringLiteral(QUENDA_SEED_DIR "/BandPlan.txt");
}

// The date line comes first, then one line per row; every line, the last too, ends in CR LF.
QByteArray plan(const QByteArray& date, const QList<QByteArray>& rows)
{
    QByteArray out = date + "\r\n";
    for (const QByteArray& r : rows)
        out += r + "\r\n";
    return out;
}

// Fields go in the order band, class, mode, low edge, high edge; the texts are read as Latin-1.
BandPlanRow row(const char* band, const char* cls, const char* mode, float low, float high)
{
    return {QString::fromLatin1(band), QString::fromLatin1(cls), QString::fromLatin1(mode), low, high};
}

} // namespace

// Three groups: reading the plan file, picking a sideband from its rows, and laying out one
// class's privilege bars.
class TestBandPlan : public QObject {
    Q_OBJECT
private slots:
    void readsWhatTheFileHolds_data();
    void readsWhatTheFileHolds();
    void shippedPlanFollowsTheRowRules();
    void sidebandRowsAreTheExtraClassOfAWholeFile();
    void sideband_data();
    void sideband();
    void frequencyFormat_data();
    void frequencyFormat();
    void layoutFollowsTheFormulas();
    void layoutBars_data();
    void layoutBars();
};

// ---- the reader -------------------------------------------------------------------

void TestBandPlan::readsWhatTheFileHolds_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("date"); // null: the first item was not read
    QTest::addColumn<int>("rows");

    // Each band opens with an "O" row for its edges and an empty mode, then the rows of each
    // class.
    const QList<QByteArray> good = {
        R"("40","O","",7.000,7.300)",
        R"("40","E","CW",7.000,7.125)",
        R"("40","E","PH",7.125,7.300)",
    };
    // The quotes around the date are not kept in what is read.
    QTest::newRow("good file") << true << plan(R"("March 1, 2025")", good) << true << "March 1, 2025" << 3;
    QTest::newRow("no file") << false << QByteArray() << false << QString() << 0;
    QTest::newRow("empty file") << true << QByteArray() << false << QString() << 0;
    // A date with no rows after it still counts as a whole file.
    QTest::newRow("date only") << true << QByteArray("\"2025\"\r\n") << true << "2025" << 0;
    // Items are read by commas whatever the line breaks, so two rows on one line and blank lines
    // read as two rows, and a bare 7 reads as a number.
    QTest::newRow("rows on one line, blank lines, no last line end")
        << true << QByteArray("\"2025\"\r\n\r\n\"40\",\"O\",\"\",7,7.3,\"40\",\"E\",\"CW\",7,7.125\r\n\r\n")
        << true << "2025" << 2;
    // A bad number ends the reading: the row before it is kept, the good row after it is not, and
    // the file is marked incomplete.
    QTest::newRow("text where a number belongs")
        << true << plan("\"2025\"", {good[0], R"("40","E","CW",seven,7.125)", good[2]}) << false << "2025"
        << 1;
    // A row cut short at the end is dropped, not kept in part.
    QTest::newRow("ends inside a row")
        << true << plan("\"2025\"", {good[0], good[1], R"("40","E","PH",7.125)"}) << false << "2025" << 2;
    QTest::newRow("row without its mode")
        << true << plan("\"2025\"", {good[0], R"("40","E",)"}) << false << "2025" << 1;
}

void TestBandPlan::readsWhatTheFileHolds()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, complete);
    QFETCH(QString, date);
    QFETCH(int, rows);

    QTemporaryDir dir;
    const QString path = dir.filePath("BandPlan.txt");
    // The "no file" case writes nothing, while the "empty file" case leaves a file of zero bytes.
    if (present) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const logbook::BandPlanFile file = logbook::readBandPlan(path);
    QCOMPARE(file.complete, complete);
    // A null expected date means the first item was never read; an empty date would still count as
    // read.
    QCOMPARE(file.effectiveDate.has_value(), !date.isNull());
    if (file.effectiveDate)
        QCOMPARE(*file.effectiveDate, date);
    QCOMPARE(int(file.rows.size()), rows);
    // In every case with two rows or more, the second is the 40 m Extra CW row, so its fields can
    // be checked one by one.
    if (rows >= 2) {
        const BandPlanRow& r = file.rows[1];
        QCOMPARE(r.band, QString("40"));
        QCOMPARE(r.licenceClass, QString("E"));
        QCOMPARE(r.mode, QString("CW"));
        QCOMPARE(r.low, 7.0f);
        QCOMPARE(r.high, 7.125f);
    }
}

void TestBandPlan::shippedPlanFollowsTheRowRules()
{
    const QString path = shippedPlanPath();
    QVERIFY2(QFile::exists(path), "data/seed/BandPlan.txt ships beside the program");
    const logbook::BandPlanFile file = logbook::readBandPlan(path);
    QVERIFY(file.complete);
    QVERIFY(file.effectiveDate && !file.effectiveDate->isEmpty());
    QVERIFY(!file.rows.empty());
    // The shipped plan must fit the row limit the sideband choice keeps.
    QVERIFY(file.rows.size() <= size_t(logbook::kMaxBandPlanRows));

    // The six classes allowed on privilege rows; "O" rows carry only a band's edges.
    const QSet<QString> classes = {"N", "T", "P", "G", "A", "E"};
    QSet<QString> bandsSeen;
    QHash<QString, QSet<QString>> bandsOfClass;
    // edges points at the current band's "O" row, and group gathers that band's class rows for the
    // overlap check.
    const BandPlanRow* edges = nullptr;
    std::vector<const BandPlanRow*> group;
    // Each pair of rows of one class is compared; touching ends count as apart, since high <= low
    // passes.
    auto checkGroup = [&] {
        // Within a class, the CW and phone stretches of a band do not overlap.
        for (const BandPlanRow* a : group) {
            for (const BandPlanRow* b : group) {
                if (a == b || a->licenceClass != b->licenceClass)
                    continue;
                const bool apart = a->high <= b->low || b->high <= a->low;
                QVERIFY2(apart, qPrintable(a->band + " " + a->licenceClass));
            }
        }
        group.clear();
    };
    for (const BandPlanRow& r : file.rows) {
        const QString where = r.band + " " + r.licenceClass + " " + QString::number(r.low);
        // A new band starts whenever the band text changes; its first row must be its edges, and
        // the band must not come back later.
        if (!edges || r.band != edges->band) {
            checkGroup();
            QVERIFY2(r.licenceClass == "O", qPrintable("a band begins with its edges: " + where));
            QVERIFY2(!bandsSeen.contains(r.band), qPrintable("a band stands in one group: " + where));
            QVERIFY2(r.low < r.high, qPrintable(where));
            bandsSeen.insert(r.band);
            edges = &r;
            continue;
        }
        QVERIFY2(classes.contains(r.licenceClass), qPrintable(where));
        // Class rows must lie inside the band's edges and span more than nothing.
        QVERIFY2(r.low >= edges->low && r.high <= edges->high && r.low < r.high, qPrintable(where));
        QVERIFY2(r.mode == "CW" || r.mode == "PH" || r.mode == "USB", qPrintable(where));
        bandsOfClass[r.licenceClass].insert(r.band);
        group.push_back(&r);
    }
    // The last band has no next band to set off its check, so it is checked here.
    checkGroup();
    for (const QString& c : classes) {
        QVERIFY2(!bandsOfClass[c].isEmpty(), qPrintable(c));
        // Each class has a band of its own, and no class has more bands than there are bars to
        // draw.
        QVERIFY(bandsOfClass[c].size() <= reports::kMaxPrivilegeBars);
    }
    // The band names rig control relies on.
    for (const char* band : {"160", "80", "60", "40"})
        QVERIFY2(bandsSeen.contains(band), band);
}

// ---- the sideband choice ------------------------------------------------------------

void TestBandPlan::sidebandRowsAreTheExtraClassOfAWholeFile()
{
    // 501 rows: one edges row, then 250 General and Extra pairs in turn.
    logbook::BandPlanFile file;
    file.complete = true;
    file.rows.push_back(row("40", "O", "", 7.0f, 7.3f));
    for (int i = 0; i < 250; ++i) {
        file.rows.push_back(row("40", "G", "PH", 7.175f, 7.3f));
        file.rows.push_back(row("40", "E", "CW", 7.0f + i / 1000.0f, 7.125f));
    }
    // Only Extra rows are kept, in file order, up to the limit: the last kept has low 7.0 +
    // 199/1000 = 7.199, so rows past the 200th Extra row are dropped.
    std::vector<BandPlanRow> rows = logbook::sidebandRows(file);
    QCOMPARE(int(rows.size()), logbook::kMaxBandPlanRows);
    for (const BandPlanRow& r : rows)
        QCOMPARE(r.licenceClass, QString("E"));
    QCOMPARE(rows.back().low, 7.0f + 199 / 1000.0f);

    file.complete = false;
    // An incomplete file gives no sideband rows at all, not the rows that were read.
    QVERIFY(logbook::sidebandRows(file).empty());
}

void TestBandPlan::sideband_data()
{
    QTest::addColumn<std::vector<BandPlanRow>>("rows"); // empty: the shipped plan
    QTest::addColumn<float>("frequency");
    QTest::addColumn<QString>("mode");

    // An empty vector tells sideband() to use the shipped plan instead.
    const std::vector<BandPlanRow> shipped;
    QTest::newRow("shipped 40 m phone") << shipped << 7.200f << "LSB";
    QTest::newRow("shipped 20 m phone") << shipped << 14.200f << "USB";
    QTest::newRow("shipped 60 m dial frequency") << shipped << 5.357f << "USB";
    QTest::newRow("shipped 80 m phone") << shipped << 3.850f << "LSB";
    QTest::newRow("shipped 10 m phone") << shipped << 28.450f << "USB";
    QTest::newRow("shipped 20 m CW") << shipped << 14.025f << "CW";
    // Some frequencies get an empty mode: on 160 m, on the 7.125 edge between CW and phone, and
    // outside every band.
    QTest::newRow("shipped 160 m sets no mode") << shipped << 1.850f << "";
    QTest::newRow("shipped edge between CW and phone") << shipped << 7.125f << "";
    QTest::newRow("shipped outside every band") << shipped << 9.000f << "";

    const std::vector<BandPlanRow> phone40 = {row("40", "E", "PH", 7.125f, 7.3f)};
    QTest::newRow("40 m row") << phone40 << 7.2f << "LSB";
    // Both edges are left out: a frequency must lie strictly between low and high.
    QTest::newRow("on the low edge") << phone40 << 7.125f << "";
    QTest::newRow("on the high edge") << phone40 << 7.3f << "";
    QTest::newRow("20 m row") << std::vector {row("20", "E", "PH", 14.15f, 14.35f)} << 14.2f << "USB";
    // Here a 60 m row marked PH gives LSB, while the shipped plan gives USB at 5.357, so the
    // answer follows the rows, not the band alone.
    QTest::newRow("60 m phone row") << std::vector {row("60", "E", "PH", 5.33f, 5.41f)} << 5.357f << "LSB";
    QTest::newRow("160 m phone row") << std::vector {row("160", "E", "PH", 1.8f, 2.0f)} << 1.9f << "";
    // Modes other than CW and PH come back as written.
    QTest::newRow("other modes as given")
        << std::vector {row("20", "E", "RTTY", 14.07f, 14.1f)} << 14.08f << "RTTY";
    // Where rows overlap, the first row in the list decides.
    QTest::newRow("first row wins") << std::vector {row("20", "E", "CW", 14.0f, 14.2f),
        row("20", "E", "PH", 14.1f, 14.35f)}
                                    << 14.15f << "CW";
}

void TestBandPlan::sideband()
{
    QFETCH(std::vector<BandPlanRow>, rows);
    QFETCH(float, frequency);
    QFETCH(QString, mode);
    if (rows.empty())
        rows = logbook::sidebandRows(logbook::readBandPlan(shippedPlanPath()));
    QVERIFY(!rows.empty());
    QCOMPARE(logbook::SidebandForFrequency(rows, frequency), mode);
}

// ---- the drawing --------------------------------------------------------------------

void TestBandPlan::frequencyFormat_data()
{
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("text");
    // Three decimals, no zero before the point, and a comma every three digits before it.
    QTest::newRow("below ten") << 1.8 << "1.800";
    QTest::newRow("below one") << 0.5 << ".500";
    QTest::newRow("thousands") << 1240.0 << "1,240.000";
    QTest::newRow("millions") << 1234567.5 << "1,234,567.500";
    // A single-precision value widened to double is still rounded to three decimals.
    QTest::newRow("rounded to three decimals") << double(5.3515f) << "5.352";
    QTest::newRow("a single-precision value") << double(144.1f) << "144.100";
    QTest::newRow("zero") << 0.0 << ".000";
}

void TestBandPlan::frequencyFormat()
{
    QFETCH(double, mhz);
    QFETCH(QString, text);
    QCOMPARE(reports::formatPrivilegeFrequency(mhz), text);
}

void TestBandPlan::layoutFollowsTheFormulas()
{
    const std::vector<BandPlanRow> rows = {
        row("80", "O", "", 3.5f, 4.0f),
        row("80", "E", "CW", 3.5f, 3.6f),
        row("80", "E", "PH", 3.6f, 4.0f),
        row("80", "G", "PH", 3.8f, 4.0f),
        row("30", "O", "", 10.1f, 10.15f),
        row("30", "G", "CW", 10.1f, 10.15f),
        row("20", "O", "", 14.0f, 14.35f),
        row("20", "E", "CW", 14.0f, 14.15f),
        // A privilege row stands apart from its band's group.
        row("80", "E", "CW", 3.525f, 3.55f),
    };
    // With these sizes every bar rect works out to x 960, width 8160, height 288, and every name
    // rect to x 384, width 480.
    const double W = 9600, H = 7200, L = 720;
    const reports::PrivilegesLayout layout = reports::layoutPrivileges(rows, "E", W, H, L);

    // 30 m holds no Extra row: two bars, closed up.
    QCOMPARE(int(layout.bars.size()), 2);
    // With two bars, S = 0.8 x (7200 - 720) / 2 = 2592, so the bars start at 720 + 2592 = 3312 and
    // 720 + 5184 = 5904.
    const double S = 0.8 * (H - L) / 2;
    const QStringList bands = {"80", "20"};
    for (int m = 0; m < 2; ++m) {
        const reports::PrivilegeBar& bar = layout.bars[m];
        QCOMPARE(bar.band, bands[m]);
        QCOMPARE(bar.rect, QRectF(0.1 * W, L + (m + 1) * S, 0.85 * W, 0.04 * H));
        QCOMPARE(bar.nameRect, QRectF(0.04 * W, L + (m + 1) * S, 0.05 * W, 0.04 * H));
    }
    // A bar's tool tip is its band, two spaces, then its edges.
    QCOMPARE(layout.bars[0].toolTip, QString("80  3.500 - 4.000"));
    QCOMPARE(layout.bars[1].rect.top(), L + 0.8 * (H - L));

    // Four segments: the Extra rows at 1, 2, 7 and 8, in row order; the General rows and all of 30
    // m give none.
    QCOMPARE(int(layout.segments.size()), 4);
    auto expected = [&](const BandPlanRow& r, const reports::PrivilegeBar& bar) {
        // A segment's left edge is scaled by its distance from the bar's low edge: the 3.5 - 3.6
        // row on a 3.5 - 4.0 bar starts at 960 and is 8160 x 0.1 / 0.5 = 1632 wide.
        const double span = double(bar.high) - double(bar.low);
        return QRectF(bar.rect.left() + bar.rect.width() * (double(r.low) - bar.low) / span, bar.rect.top(),
            bar.rect.width() * (double(r.high) - double(r.low)) / span, bar.rect.height());
    };
    const std::vector<std::pair<int, int>> rowAndBar = {{1, 0}, {2, 0}, {7, 1}, {8, 0}};
    for (size_t i = 0; i < rowAndBar.size(); ++i) {
        const auto [r, b] = rowAndBar[i];
        const reports::PrivilegeSegment& s = layout.segments[i];
        QCOMPARE(s.bar, b);
        QCOMPARE(s.rect, expected(rows[r], layout.bars[b]));
    }
    // On the low edge a privilege starts at the bar's left.
    QCOMPARE(layout.segments[0].rect.left(), layout.bars[0].rect.left());
    // The segment text holds just the edges; its tool tip puts the mode in front of them.
    QCOMPARE(layout.segments[0].text, QString("3.500 - 3.600"));
    QCOMPARE(layout.segments[0].toolTip, QString("CW  3.500 - 3.600"));
    // cw is set for CW rows only: the PH segment below is not marked.
    QVERIFY(layout.segments[0].cw);
    QCOMPARE(layout.segments[1].toolTip, QString("PH  3.600 - 4.000"));
    QVERIFY(!layout.segments[1].cw);
}

void TestBandPlan::layoutBars_data()
{
    QTest::addColumn<std::vector<BandPlanRow>>("rows");
    QTest::addColumn<QString>("licenceClass");
    QTest::addColumn<QStringList>("bars");
    QTest::addColumn<int>("segments");
    QTest::addColumn<bool>("firstFillsItsBar");

    QTest::newRow("one bar, a privilege on the band's edges")
        << std::vector {row("160", "O", "", 1.8f, 2.0f), row("160", "E", "PH", 1.8f, 2.0f)} << "E"
        << QStringList {"160"} << 1 << true;
    QTest::newRow("class with no bar")
        << std::vector {row("160", "O", "", 1.8f, 2.0f), row("160", "E", "PH", 1.8f, 2.0f)} << "N"
        << QStringList {} << 0 << false;
    // A band whose edges are equal spans nothing and gets no bar, so its row draws nothing either.
    QTest::newRow("equal edges are skipped") << std::vector {row("60", "O", "", 5.3f, 5.3f),
        row("60", "E", "USB", 5.3f, 5.3f), row("40", "O", "", 7.0f, 7.3f), row("40", "E", "CW", 7.0f, 7.125f)}
                                             << "E" << QStringList {"40"} << 1 << false;
    // A row whose band has no edges row gets no segment.
    QTest::newRow("a row whose band has no bar draws nothing") << std::vector {row("40", "O", "", 7.0f, 7.3f),
        row("40", "E", "CW", 7.0f, 7.125f), row("30", "E", "CW", 10.1f, 10.15f)}
                                                               << "E" << QStringList {"40"} << 1 << false;
    // Class rows before any edges row are dropped as well.
    QTest::newRow("no edges row before the class rows")
        << std::vector {row("40", "E", "CW", 7.0f, 7.125f)} << "E" << QStringList {} << 0 << false;

    std::vector<BandPlanRow> many;
    QStringList first20;
    for (int b = 0; b < 22; ++b) {
        const QByteArray band = QByteArray::number(b + 1);
        many.push_back(row(band, "O", "", 1.0f + b, 1.5f + b));
        many.push_back(row(band, "E", "CW", 1.0f + b, 1.25f + b));
        if (b < 20)
            first20 << band;
    }
    // Only the first 20 of the 22 bands get a bar, and only their rows a segment.
    QTest::newRow("more than twenty bands") << many << "E" << first20 << 20 << false;
}

void TestBandPlan::layoutBars()
{
    QFETCH(std::vector<BandPlanRow>, rows);
    QFETCH(QString, licenceClass);
    QFETCH(QStringList, bars);
    QFETCH(int, segments);
    QFETCH(bool, firstFillsItsBar);

    const double H = 7200, L = 720;
    const reports::PrivilegesLayout layout = reports::layoutPrivileges(rows, licenceClass, 9600, H, L);
    QStringList drawn;
    for (const reports::PrivilegeBar& bar : layout.bars)
        drawn << bar.band;
    QCOMPARE(drawn, bars);
    QCOMPARE(int(layout.segments.size()), segments);
    if (!layout.bars.empty()) {
        // Bar k starts at four fifths of the space below the line, bar 1 at
        // that divided by k.
        const double k = double(layout.bars.size());
        QCOMPARE(layout.bars.back().rect.top(), L + 0.8 * (H - L));
        QCOMPARE(layout.bars.front().rect.top(), L + 0.8 * (H - L) / k);
    }
    // A privilege that spans its band's whole edges covers the bar exactly.
    if (firstFillsItsBar)
        QCOMPARE(layout.segments.front().rect, layout.bars.front().rect);
    // Even with zero-span bands left out, no segment comes out with an infinite or NaN position or
    // width.
    for (const reports::PrivilegeSegment& s : layout.segments)
        QVERIFY(std::isfinite(s.rect.left()) && std::isfinite(s.rect.width()));
}

QTEST_GUILESS_MAIN(TestBandPlan)
#include "tst_band_plan.moc"
