// The rules of taking in a spot, without a window: the filters, the section
// tag of a call, the comment and prefix the table keeps, the newest fifty,
// and the spot list's row.

#include "platform/seqfile.h"
#include "spots/spot_intake.h"
#include "spots/spot_line.h"
#include "spots/spot_table.h"
#include "support/spot_lines.h"

#include <QTest>

namespace {

// A spot whose fields are given one by one, as no line of a cluster holds
// them.
spots::SpotLine fields(const QString& call, const QString& khz, const QString& comment)
{
    // Builds the spot straight from its three fields, skipping the cluster line and its cutting,
    // so the filter rows can hand over a malformed frequency, an odd call or a comment with line
    // ends that a well-formed cluster line would never carry.
    return spots::spotOf(call, khz, comment);
}

// The defaults give a spot every filter keeps; the call, comment and frequency go through the same
// cut-then-screen path as a received line, so the caller always gets a filed-ready spot.
spots::ScreenedSpot screened(
    const QString& call, const QString& comment = "CQ SS", const QString& khz = "14025.0")
{
    const QString line = testing::clusterSpotLine(call, khz, comment);
    const std::optional<spots::ScreenedSpot> s = spots::screenSpot(spots::cutSpotLine(line));
    // A dropped spot is fatal here rather than a failed check, because the callers index the table
    // by the order of the spots and could not go on with one missing.
    if (!s)
        qFatal("the spot of %s was dropped", qPrintable(call));
    return *s;
}

} // namespace

class TestSpotIntake : public QObject {
    Q_OBJECT
private slots:
    // The spot table is shared state that fileSpot fills and shifts; without this reset each test
    // function would start with the slots left by the one before.
    void init() { spots::resetSpotTable(); }

    void sectionTagOfTheCall_data();
    void sectionTagOfTheCall();
    void filters_data();
    void filters();
    void storedComment_data();
    void storedComment();
    void tableKeepsTheNewestFifty();
    void callPrefix_data();
    void callPrefix();
    void spotListRow_data();
    void spotListRow();
};

// Each expected tag carries one blank on each side, as in " ON ", while an unknown, lower-case or
// empty call gives the empty string, not blanks.
void TestSpotIntake::sectionTagOfTheCall_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("tag");
    QTest::newRow("VE3 Ontario") << "VE3ABC"
                                 << " ON ";
    QTest::newRow("VA3 Ontario") << "VA3XYZ"
                                 << " ON ";
    QTest::newRow("VE1 Maritime") << "VE1AA"
                                  << " MAR ";
    QTest::newRow("CY0 Sable Island") << "CY0X"
                                      << " MAR ";
    QTest::newRow("VY2 Maritime, after VY1") << "VY2ZM"
                                             << " MAR ";
    QTest::newRow("VY1 territories") << "VY1JA"
                                     << " NT ";
    QTest::newRow("VY0 territories") << "VY0ERC"
                                     << " NT ";
    QTest::newRow("VO1 Newfoundland") << "VO1MP"
                                      << " NL ";
    QTest::newRow("KH6 Pacific") << "KH6LC"
                                 << " PAC ";
    QTest::newRow("WP4 Puerto Rico") << "WP4X"
                                     << " PR ";
    QTest::newRow("NP2 Virgin Islands") << "NP2B"
                                        << " VI ";
    QTest::newRow("KL7 Alaska by two characters") << "KL7RA"
                                                  << " AK ";
    QTest::newRow("NL7 Alaska, not Newfoundland") << "NL7Z"
                                                  << " AK ";
    QTest::newRow("mainland call: none") << "W1AW"
                                         << "";
    QTest::newRow("lower case: none") << "ve3abc"
                                      << "";
    QTest::newRow("empty call") << ""
                                << "";
}

void TestSpotIntake::sectionTagOfTheCall()
{
    QFETCH(QString, call);
    QFETCH(QString, tag);
    QCOMPARE(spots::sectionTag(call), tag);
}

// The comment column holds the whole comment, so request words are looked for across it: "CQ\r\n
// PSE " is dropped though the stored comment stops at the line end. A request word ending the
// comment, as in "QRV  PSE", is kept, but trailing blanks after it, as in "QRZ    PLEASE   ", drop
// the spot. NEED inside a word such as KNEED does not count.
void TestSpotIntake::filters_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("kept");
    const QString plain = "de W3LPL:     14025.0  K1ABC        CQ SS    1234Z FN20\r\n";
    QTest::newRow("plain spot") << "K1ABC"
                                << "14025.0" << plain << true;
    QTest::newRow("frequency with blanks") << "K1ABC"
                                           << " 14025.0 " << plain << true;
    QTest::newRow("frequency not a number") << "K1ABC"
                                            << "14O25" << plain << false;
    QTest::newRow("no frequency") << "K1ABC"
                                  << "" << plain << false;
    QTest::newRow("PSE request") << "K1ABC"
                                 << "14025"
                                 << "de W3LPL: K1ABC PSE QSL" << false;
    QTest::newRow("pse in lower case") << "K1ABC"
                                       << "14025"
                                       << "de W3LPL: K1ABC pse qsl" << false;
    QTest::newRow("NEEDED after a blank") << "K1ABC"
                                          << "14025"
                                          << "de W3LPL: NEEDED MDC" << false;
    QTest::newRow("NEED inside a word") << "K1ABC"
                                        << "14025"
                                        << "de W3LPL: KNEED" << true;
    QTest::newRow("SPOT request") << "K1ABC"
                                  << "14025"
                                  << "de W3LPL: SPOT ME" << false;
    QTest::newRow("POST request") << "K1ABC"
                                  << "14025"
                                  << "de W3LPL: POST IT" << false;
    QTest::newRow("PLEASE request") << "K1ABC"
                                    << "14025"
                                    << "de W3LPL: PLEASE QRZ" << false;
    QTest::newRow("PSE ending the comment asks nothing") << "K1ABC"
                                                         << "14025"
                                                         << "de W3LPL: QRV  PSE" << true;
    QTest::newRow("PLEASE after several blanks") << "K1ABC"
                                                 << "14025"
                                                 << "de W3LPL: QRZ    PLEASE   " << false;
    QTest::newRow("request word past the line end") << "K1ABC"
                                                    << "14025"
                                                    << "de W3LPL: CQ\r\n PSE " << false;
    // Calls starting F, G, JA or 9A and a lower-case call are all dropped, while XE and CY0 calls
    // pass; each becomes its own row named by its call.
    for (const char* call : {"F5ABC", "G4ABC", "JA1ABC", "9A1A", "k1abc"})
        QTest::newRow(qPrintable(QString("call %1").arg(call))) << call << "14025" << plain << false;
    QTest::newRow("XE kept") << "XE1ABC"
                             << "14025" << plain << true;
    QTest::newRow("CY0 kept") << "CY0X"
                              << "14025" << plain << true;
    QTest::newRow("no call") << ""
                             << "14025" << plain << false;
}

// Each kept row uses 14025 kHz, with or without blanks or ".0", so every kept spot must come out
// as 14.025 MHz.
void TestSpotIntake::filters()
{
    QFETCH(QString, call);
    QFETCH(QString, frequency);
    QFETCH(QString, comment);
    QFETCH(bool, kept);
    const std::optional<spots::ScreenedSpot> spot = spots::screenSpot(fields(call, frequency, comment));
    QCOMPARE(spot.has_value(), kept);
    if (kept) {
        QCOMPARE(spot->mhz, 14.025);
        const QString stored = spot->line.tableComment;
        QVERIFY2(!stored.contains('\r') && !stored.contains('\n'), "cut at the line end");
        // Comparing with its own upper-case form checks that every letter of the stored comment
        // was raised, whatever case the cluster sent.
        QCOMPARE(stored, stored.toUpper());
    }
}

// Each expected value starts with one blank and ends with two. The rows pin that a VE3 call's ON
// appears only with the standard line and the 58-character comment; the 40-character, short and
// empty comments carry none.
void TestSpotIntake::storedComment_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("stored");
    // The first two rows take their comment from a cut cluster line, so the stored form is checked
    // against what cutSpotLine really leaves, not a hand-typed guess.
    QTest::newRow("standard line, no tag")
        << "K1ABC" << spots::cutSpotLine(testing::clusterSpotLine("K1ABC", "14025.0", "cq ss mdc")).comment
        << " CQ SS MDC  ";
    QTest::newRow("standard line, VE3 tag last")
        << "VE3ABC" << spots::cutSpotLine(testing::clusterSpotLine("VE3ABC")).comment
        << " CQ SS" + QString(27, ' ') + "ON  ";
    // Of 35 x's followed by "abcde", only the final five characters survive, upper-cased, giving "
    // ABCDE  ".
    QTest::newRow("40 characters: the last 5, no tag") << "VE3ABC" << QString(35, 'x') + "abcde"
                                                       << " ABCDE  ";
    QTest::newRow("time and locator cut, tag kept")
        << "VE3ABC" << QString(35, 'x') + "fine signal  1234Z FN20"
        << " FINE SIGNAL   ON  ";
    QTest::newRow("short comment kept whole") << "VE3ABC"
                                              << "cq ss"
                                              << " CQ SS  ";
    QTest::newRow("empty comment") << "VE3ABC"
                                   << ""
                                   << "   ";
}

// The frequency is fixed at 7025 because it plays no part in the stored comment; every row must
// also pass the filters, hence the verify before the compare.
void TestSpotIntake::storedComment()
{
    QFETCH(QString, call);
    QFETCH(QString, comment);
    QFETCH(QString, stored);
    const std::optional<spots::ScreenedSpot> spot = spots::screenSpot(fields(call, "7025", comment));
    QVERIFY(spot);
    QCOMPARE(spot->line.tableComment, stored);
}

// Fifty-one spots go into fifty slots, spot n at 14000+n kHz filed n seconds after start. Each new
// spot takes slot 49 and pushes the rest down one, so K1AA falls off and slot 0 ends with K2AA at
// 14.002 MHz and start+2 s. K51AA, 14.051 MHz, start+51 s sits in slot 49.
void TestSpotIntake::tableKeepsTheNewestFifty()
{
    spots::SpotTable& t = spots::spotTable();
    const QDateTime start(QDate(2012, 11, 3), QTime(21, 0));
    t.SpotNeeded[48] = "Needed!"; // belongs to no spot: it stays where it is
    for (int n = 1; n <= 51; ++n) {
        const spots::ScreenedSpot s = screened(QString("K%1AA").arg(n), "CQ", QString::number(14000 + n));
        spots::fileSpot(t, s, start.addSecs(n));
        if (n == 50)
            t.SpotFreq[49] = 0; // deleted from a band map: it moves down as it is
    }
    // Slot 48 then holds K50AA with the zeroed frequency, which shows that shifting copies the
    // call, frequency, prefix and time of each slot as they stand.
    QCOMPARE(t.SpotCall[0], QString("K2AA"));
    QCOMPARE(t.SpotFreq[0], 14.002f);
    QCOMPARE(t.SpotTime[0], start.addSecs(2));
    QCOMPARE(t.SpotCall[48], QString("K50AA"));
    QCOMPARE(t.SpotFreq[48], 0.0f);
    QCOMPARE(t.SpotCall[49], QString("K51AA"));
    QCOMPARE(t.SpotFreq[49], 14.051f);
    // The prefix is filed along with the spot: CallPrefix gives "K51" for "K51AA".
    QCOMPARE(t.SpotPrefix[49], QString("K51"));
    QCOMPARE(t.SpotTime[49], start.addSecs(51));
    QCOMPARE(t.SpotNeeded[48], QString("Needed!"));
}

// Worked through the rows: after a slash, a single digit replaces the call-area digit (KA1AAAA/7
// gives KA7). Any other text after the slash is cut to the length through the call's last digit.
// K1AAAA/QRPP keeps two characters, "QR", while KA1AAAA/QRP keeps three, "QRP". A call with no
// digit comes back whole, and a slash with nothing after it gives the empty string.
void TestSpotIntake::callPrefix_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("plain call") << "KA1AAAA"
                                << "KA1";
    QTest::newRow("KH6") << "KH6AAAA"
                         << "KH6";
    QTest::newRow("country before the call") << "VE3/KA1AAAA"
                                             << "VE3";
    QTest::newRow("country after the call") << "KA1AAAA/VE3"
                                            << "VE3";
    QTest::newRow("call area digit") << "KA1AAAA/7"
                                     << "KA7";
    QTest::newRow("portable") << "KA1AAAA/P"
                              << "P";
    QTest::newRow("QRP") << "KA1AAAA/QRP"
                         << "QRP";
    QTest::newRow("cut to the last digit's position") << "K1AAAA/QRPP"
                                                      << "QR";
    QTest::newRow("no digit") << "AAAA"
                              << "AAAA";
    QTest::newRow("two digits") << "VE3AB9"
                                << "VE3AB9";
    QTest::newRow("too short") << "KA"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("slash at the end") << "KA1AAA/"
                                      << "";
    QTest::newRow("short with slash") << "K/1"
                                      << "K";
}

void TestSpotIntake::callPrefix()
{
    QFETCH(QString, call);
    QFETCH(QString, prefix);
    QCOMPARE(spots::CallPrefix(call), prefix);
}

void TestSpotIntake::spotListRow_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("khz");
    QTest::addColumn<QStringList>("row");
    // Columns: Call, Frequency, QTH, Status, Comments, Prefix, Time, From.
    QTest::newRow("standard VE3 line")
        << "VE3ABC" << spots::cutSpotLine(testing::clusterSpotLine("VE3ABC", "14025.0", "cq ss")).comment
        << "14025.0"
        << QStringList {
               "VE3ABC", "14.025", "Needed!", "Section", "DE W3LPL:    CQ SS ON ", "", "1234", "FN2"};
    QTest::newRow("28475.0 kHz")
        << "K1ABC" << spots::cutSpotLine(testing::clusterSpotLine("K1ABC", "28475.0", "mdc")).comment
        << "28475.0"
        << QStringList {"K1ABC", "28.475", "Needed!", "Section", "DE W3LPL:    MDC", "", "1234", "FN2"};
    QTest::newRow("fraction of a kHz")
        << "K1ABC"
        << "de N1XX: 21083.2 K1ABC"
        << "21083.2" << QStringList {"K1ABC", "21.0832", "Needed!", "Section", "DE N1XX: 21    ", "", "", ""};
    QTest::newRow("empty comment") << "VE3ABC"
                                   << ""
                                   << "3550"
                                   << QStringList {
                                          "VE3ABC", "3.55", "Needed!", "Section", "ON     ON ", "", "", ""};
}

// The second argument of spotListRow lands in the QTH column, so "Needed!" heads the third cell of
// every expected row.
void TestSpotIntake::spotListRow()
{
    QFETCH(QString, call);
    QFETCH(QString, comment);
    QFETCH(QString, khz);
    QFETCH(QStringList, row);
    const std::optional<spots::ScreenedSpot> spot = spots::screenSpot(fields(call, khz, comment));
    QVERIFY(spot);
    const spots::SpotListRow cells = spots::spotListRow(*spot, "Needed!");
    QCOMPARE(QStringList(cells.begin(), cells.end()), row);
}

// No QApplication is built, so nothing here may create a widget; the whole intake runs without a
// window.
QTEST_APPLESS_MAIN(TestSpotIntake)
#include "tst_spot_intake.moc"
