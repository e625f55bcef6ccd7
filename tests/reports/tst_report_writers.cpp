// The report and export writers as pure functions over a log and the
// station: the fixed-column text, the Cabrillo file, the ADIF export (also
// read back by a reader of its own) and "LogExp.txt", against golden files
// written by hand.

#include "reports/adif.h"
#include "reports/cabrillo.h"
#include "reports/dravik.h"
#include "reports/report_text.h"
#include "reports/section_entities.h"
#include "support/adif_reader.h"
#include "support/log_fixture.h"

#include <QFile>
#include <QLocale>
#include <QTest>

using logbook::ContactLog;
using logbook::LogRecord;
using reports::CabrilloStation;
using reports::ColumnText;
using reports::PastColumn;
using reports::SummaryInfo;

// Lets LogRecord travel through QVariant, so that the data-driven tests can use it as a column
// type and fetch it with QFETCH.
Q_DECLARE_METATYPE(LogRecord)

namespace {

// The main window's caption: title and version padded to 50, then more.
const QString kCaption = QStringLiteral("Tesmar's Quenda 4.7").leftJustified(50) + QStringLiteral("W1AW");

QByteArray golden(const char* name)
{
    // QFINDTESTDATA finds the golden file next to the test's source or binary, so the comparisons
    // work whatever directory the test runs from.
    return testing::readBytes(QFINDTESTDATA(QStringLiteral("reports/golden/") + QLatin1String(name)));
}

LogRecord contact(const QString& sent, const QString& rec, const QString& pre, const QString& call,
    const QString& ck, const QString& sec, const QString& date, const QString& time, const QString& band,
    const QString& freq = {})
{
    // The values fill LogRecord in the order of its fields, so the parameter order here has to
    // match that order; an omitted frequency stays an empty string.
    return {sent, rec, pre, call, ck, sec, date, time, band, freq};
}

ContactLog logOf(const QList<LogRecord>& rows)
{
    ContactLog log;
    for (const LogRecord& r : rows)
        log.rows.push_back(r);
    // QSOCount is set apart from the rows, because the writers go by it: logExpFileOfTwoContacts
    // sets it to 2 over three rows and expects only two contacts written.
    log.QSOCount = int32_t(rows.size());
    return log;
}

// Three contacts: a two-letter section, a Canadian one and Hawaii on 160 m
// with blanks around its rig frequency.
ContactLog threeContacts()
{
    return logOf({
        contact("1", "1", "A", "K1ABC", "72", "NH", "2012/11/03", "21:05:41", "40", "7.025"),
        contact("2", "123", "Q", "VE3XYZ", "99", "ONN", "2012/11/03", "21:30:00", "20"),
        contact("3", "1234", "B", "KH6ZZ", "60", "PAC", "2012/11/04", "00:15:09", "160", " 1.812 "),
    });
}

CabrilloStation w1aw(uint8_t contestMode = 0, int secWorked = 3)
{
    // The fields are the own call, precedence, check and section, then the contest mode (0 gives
    // CW, 1 gives PH or SSB in the tests below) and the number of sections worked, which the
    // claimed score is multiplied by.
    return {"W1AW", "A", "85", "CT", contestMode, secWorked};
}

SummaryInfo filledSummary()
{
    SummaryInfo s;
    s.YourName = QStringLiteral("Renée Maxim");
    s.AddressLine1 = "225 Main St";
    s.AddressLine2 = "Newington CT 06111";
    s.ClubName = "Newington ARC";
    s.EmailAddress = "w1aw@example.org";
    s.Soapbox = "Fun!";
    return s;
}

QList<QByteArray> linesOf(const QByteArray& file)
{
    QList<QByteArray> lines = file.split('\n');
    // split() leaves one piece after the final '\n', which is empty when the file ends with a line
    // end; it is dropped so it is not counted as a line.
    lines.removeLast(); // after the last line end
    for (QByteArray& l : lines) {
        if (!l.endsWith('\r'))
            return {}; // a bare LF: not the file's line end
        l.chop(1);
    }
    return lines;
}

} // namespace

class TestReportWriters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void columnRule_data();
    void columnRule();
    void numbersStandBetweenBlanks();
    void textIsSingleByte();

    void cabrilloFileOfThreeContacts();
    void cabrilloFileOfAnEmptyPhoneLog();
    void claimedScoreIsTwoPointsTimesSections();
    void cabrilloHeaderChoices_data();
    void cabrilloHeaderChoices();
    void cabrilloQsoLine_data();
    void cabrilloQsoLine();

    void adifFileOfThreeContacts();
    void adifReadsBackWithAnotherReader();
    void adifRecordFields_data();
    void adifRecordFields();
    void adifTimeOn_data();
    void adifTimeOn();
    void sectionEntities_data();
    void sectionEntities();

    void logExpFileOfTwoContacts();
    void logExpCountryAndState_data();
    void logExpCountryAndState();
};

void TestReportWriters::initTestCase()
{
    // The ADIF header's date and time follow the desktop's format.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// ---- fixed-column text ------------------------------------------------------

void TestReportWriters::columnRule_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("column");
    QTest::addColumn<QByteArray>("expected");
    // The rule is passed as an int because the data columns use plain types; it is converted back
    // with PastColumn(rule) when the test runs.
    const int newLine = int(PastColumn::NewLine), oneBlank = int(PastColumn::OneBlank);
    QTest::newRow("short of the column: blanks up to it")
        << newLine << QByteArray("ab") << 6 << QByteArray("ab   X");
    QTest::newRow("at the column: nothing between")
        << newLine << QByteArray("abcde") << 6 << QByteArray("abcdeX");
    QTest::newRow("past the column: new line, blanks to it")
        << newLine << QByteArray("abcdefg") << 4 << QByteArray("abcdefg\r\n   X");
    QTest::newRow("first column of an empty line") << newLine << QByteArray() << 1 << QByteArray("X");
    QTest::newRow("one line: past the column, one blank")
        << oneBlank << QByteArray("abcdefg") << 4 << QByteArray("abcdefg X");
    QTest::newRow("one line: touching the value before, one blank")
        << oneBlank << QByteArray("abcde") << 6 << QByteArray("abcde X");
    QTest::newRow("one line: a blank already there")
        << oneBlank << QByteArray("abcd ") << 3 << QByteArray("abcd X");
    QTest::newRow("one line: short of the column as usual")
        << oneBlank << QByteArray("ab") << 6 << QByteArray("ab   X");
}

void TestReportWriters::columnRule()
{
    QFETCH(int, rule);
    QFETCH(QByteArray, before);
    QFETCH(int, column);
    QFETCH(QByteArray, expected);
    ColumnText t {PastColumn(rule)};
    // A line before it, so that columns count from the current line.
    t.line(QStringLiteral("a longer first line"));
    t.text(QString::fromLatin1(before)).at(column, QStringLiteral("X"));
    QCOMPARE(t.bytes(), "a longer first line\r\n" + expected);
    // The next column is one past the length of the last line. For "abcdefg\r\n   X" the last '\n'
    // is at index 8, the line starts at 9, 13 - 9 = 4 characters, so the next column is 5. Without
    // a '\n', -1 + 1 gives 0 and the whole text counts.
    QCOMPARE(t.nextColumn(), int(expected.size() - qMax(expected.lastIndexOf('\n') + 1, 0)) + 1);
}

void TestReportWriters::numbersStandBetweenBlanks()
{
    ColumnText t;
    t.text("Scoring:").number(120).text("QSO points X").number(0).at(40, reports::numberText(-3)).endLine();
    // number() puts a blank before and after the value. "0" lands in column 27 and its blank in
    // 28, so eleven blanks pad up to column 40, where "-3" starts; the text from numberText ends
    // in a blank as well.
    QCOMPARE(t.bytes(), QByteArray("Scoring: 120 QSO points X 0            -3 \r\n"));
}

void TestReportWriters::textIsSingleByte()
{
    ColumnText t;
    t.at(3, QStringLiteral("Zoë")).at(8, QStringLiteral("€")).endLine();
    // Columns count characters, one byte each; a character Latin-1 cannot
    // hold becomes "?".
    QCOMPARE(t.bytes(), QByteArray("  Zo\xEB  ?\r\n"));
}

// ---- Cabrillo ---------------------------------------------------------------

void TestReportWriters::cabrilloFileOfThreeContacts()
{
    const ContactLog log = threeContacts();
    // The summary, station and caption are all filled, so this golden file covers every header
    // line with a value as well as three QSO lines.
    QCOMPARE(reports::cabrilloFile(filledSummary(), w1aw(), log, kCaption), golden("W1AW.log"));
}

void TestReportWriters::cabrilloFileOfAnEmptyPhoneLog()
{
    // Nineteen header lines without an e-mail address, a score of 0 between
    // single blanks, no QSO line.
    const QByteArray file = reports::cabrilloFile(SummaryInfo {}, w1aw(1, 0), ContactLog {}, kCaption);
    QCOMPARE(file, golden("empty.log"));
    // Nineteen header lines plus one line after them, with no QSO line for the empty log, make
    // twenty.
    QCOMPARE(linesOf(file).size(), 20);
}

void TestReportWriters::claimedScoreIsTwoPointsTimesSections()
{
    QList<LogRecord> rows;
    for (int i = 1; i <= 60; ++i)
        rows << contact(QString::number(i), "1", "A", "K1ABC", "72", "NH", "2012/11/03", "21:05:41", "40");
    const QList<QByteArray> lines
        = linesOf(reports::cabrilloFile(SummaryInfo {}, w1aw(0, 40), logOf(rows), kCaption));
    // 60 contacts at 2 points each are 120 QSO points, and 120 × 40 sections worked gives 4800,
    // which stands between single blanks.
    QVERIFY(lines.contains("CLAIMED-SCORE:  4800 "));
    QCOMPARE(
        lines.count("QSO:  7000 CW 2012-11-03 2105 W1AW          1 A 85 CT  K1ABC         1 A 72 NH "), 1);
    QCOMPARE(lines.size(), 19 + 60 + 1);
}

void TestReportWriters::cabrilloHeaderChoices_data()
{
    using C = SummaryInfo::Category;
    using P = SummaryInfo::Power;
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("power");
    QTest::addColumn<bool>("assisted");
    QTest::addColumn<QString>("operators");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("the dialog's states at opening")
        << int(C::SingleOp) << int(P::Low) << false << ""
        << ""
        << QStringList {"CATEGORY-OPERATOR: SINGLE-OP", "CATEGORY-POWER: LOW",
               "CATEGORY-ASSISTED: NON-ASSISTED", "CATEGORY-STATION: FIXED", "OPERATORS: W1AW", "ADDRESS: "}
        << QStringList {"ADDRESS: (e-mail) "};
    QTest::newRow("school club: multi-op at a school")
        << int(C::SchoolClub) << int(P::QRP) << true << "W1AW K1ABC"
        << "club@example.org"
        << QStringList {"CATEGORY-OPERATOR: MULTI-OP", "CATEGORY-STATION: SCHOOL", "CATEGORY-POWER: QRP",
               "CATEGORY-ASSISTED: ASSISTED", "OPERATORS: W1AW K1ABC", "ADDRESS: (e-mail) club@example.org"}
        << QStringList {"CATEGORY-STATION: FIXED"};
    QTest::newRow("single-op assisted, high")
        << int(C::SingleOpAssisted) << int(P::High) << false << ""
        << "" << QStringList {"CATEGORY-OPERATOR: SINGLE-OP-ASSISTED", "CATEGORY-POWER: HIGH"}
        << QStringList {};
    QTest::newRow("checklog") << int(C::Checklog) << int(P::Low) << false << ""
                              << "" << QStringList {"CATEGORY-OPERATOR: CHECKLOG"} << QStringList {};
    QTest::newRow("multi-two and multi-multi are words of their own")
        << int(C::MultiTwo) << int(P::Low) << false << ""
        << "" << QStringList {"CATEGORY-OPERATOR: MULTI-TWO"} << QStringList {};
    QTest::newRow("nothing chosen: no operator line, no power")
        << int(C::None) << int(P::None) << false << ""
        << "" << QStringList {"CATEGORY-POWER: "}
        << QStringList {"CATEGORY-OPERATOR: SINGLE-OP", "CATEGORY-POWER: LOW"};
}

void TestReportWriters::cabrilloHeaderChoices()
{
    QFETCH(int, category);
    QFETCH(int, power);
    QFETCH(bool, assisted);
    QFETCH(QString, operators);
    QFETCH(QString, email);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    SummaryInfo s;
    s.category = SummaryInfo::Category(category);
    s.power = SummaryInfo::Power(power);
    s.assisted = assisted;
    s.OperatorList = operators;
    s.EmailAddress = email;
    const QList<QByteArray> lines = linesOf(reports::cabrilloFile(s, w1aw(), ContactLog {}, kCaption));
    for (const QString& l : present)
        QVERIFY2(lines.contains(l.toLatin1()), qPrintable(l));
    for (const QString& l : absent)
        QVERIFY2(!lines.contains(l.toLatin1()), qPrintable(l));
    // The summary's two address lines are never filled here, so exactly two bare "ADDRESS: " lines
    // must appear whatever the other choices are.
    QCOMPARE(lines.count(QByteArray("ADDRESS: ")), 2);
    bool operatorLine = false;
    for (const QByteArray& l : lines)
        operatorLine = operatorLine || l.startsWith("CATEGORY-OPERATOR:");
    // Only startsWith is checked, so this proves the operator line is there or missing without
    // looking at its value.
    QCOMPARE(operatorLine, category != int(SummaryInfo::Category::None));
}

void TestReportWriters::cabrilloQsoLine_data()
{
    QTest::addColumn<QString>("ownCall");
    QTest::addColumn<int>("contestMode");
    QTest::addColumn<LogRecord>("row");
    QTest::addColumn<QByteArray>("expected");
    // Columns:         1234567890123456789012345678901234567890123456789012345678901234567890123456789
    QTest::newRow("40 m, four-letter call, serial ends in column 45")
        << "W1AW" << 0 << contact("123", "5", "A", "K1ABC", "72", "WMA", "2012/11/03", "21:05:41", "40")
        << QByteArray("QSO:  7000 CW 2012-11-03 2105 W1AW        123 A 85 CT  K1ABC         5 A 72 WMA");
    QTest::newRow("phone, a band no one logs on: blanks for the frequency")
        << "W1AW" << 1 << contact("7", "77", "U", "N5XX", "01", "STX", "2012/11/04", "02:00:00", "6")
        << QByteArray("QSO:       PH 2012-11-04 0200 W1AW          7 A 85 CT  N5XX         77 U 01 STX");
    QTest::newRow("own call and serial of 15 together would touch: kept apart")
        << "VE3ABCDEFGH" << 0
        << contact("1234", "1", "A", "K1ABC", "72", "NH", "2012/11/03", "21:05:41", "10")
        << QByteArray("QSO: 28000 CW 2012-11-03 2105 VE3ABCDEFGH 1234 A 85 CT K1ABC         1 A 72 NH ");
    QTest::newRow("12-character own call, 4-digit serial: one line, the rest moved along")
        << "VE3ABCDEFGHI" << 0
        << contact("1234", "1", "A", "K1ABC", "72", "NH", "2012/11/03", "21:05:41", "15")
        << QByteArray("QSO: 21000 CW 2012-11-03 2105 VE3ABCDEFGHI 1234 A 85 CT K1ABC        1 A 72 NH ");
    QTest::newRow("call worked and serial received of 16 together: one line")
        << "W1AW" << 0
        << contact("2", "1234", "B", "VE3ABCDEFGHI", "99", "ONN", "2012/11/03", "21:05:41", "80")
        << QByteArray("QSO:  3500 CW 2012-11-03 2105 W1AW          2 A 85 CT  VE3ABCDEFGHI 1234 B 99 ONN");
    QTest::newRow("call worked and serial received touching: kept apart")
        << "W1AW" << 0
        << contact("2", "1234", "B", "VE3ABCDEFGH", "99", "ONN", "2012/11/03", "21:05:41", "160")
        << QByteArray("QSO:  1800 CW 2012-11-03 2105 W1AW          2 A 85 CT  VE3ABCDEFGH 1234 B 99 ONN");
}

void TestReportWriters::cabrilloQsoLine()
{
    QFETCH(QString, ownCall);
    QFETCH(int, contestMode);
    QFETCH(LogRecord, row);
    QFETCH(QByteArray, expected);
    CabrilloStation s = w1aw(uint8_t(contestMode));
    s.OwnCall = ownCall;
    // CabrilloQsoLine returns one whole line with its CR LF.
    QCOMPARE(reports::CabrilloQsoLine(row, s), expected + "\r\n");
}

// ---- ADIF -------------------------------------------------------------------

void TestReportWriters::adifFileOfThreeContacts()
{
    // The two answers are the transmit power and the comment, in that order, as adifRecordFields
    // also shows with {power, comment}.
    const reports::AdifAnswers defaults {"100", "Deruvivu Vuvirizuziv Contest"};
    const QDateTime at(QDate(2012, 11, 4), QTime(21, 15, 30));
    QCOMPARE(reports::adifFile(threeContacts(), 0, defaults, kCaption, at), golden("W1AW.adi"));
}

void TestReportWriters::adifReadsBackWithAnotherReader()
{
    // Blanks, a tag-like "<end>" and a non-ASCII letter test that the length prefixes count the
    // bytes written, so that a separate reader takes the comment as data.
    const reports::AdifAnswers answers {" 5 W ", QStringLiteral("Thé <end> & more")};
    const QByteArray file = reports::adifFile(
        threeContacts(), 1, answers, kCaption, QDateTime(QDate(2012, 11, 4), QTime(1, 2, 3)));
    const testing::AdifDocument doc = testing::readAdif(file);
    QVERIFY2(doc.error.isEmpty(), qPrintable(doc.error));
    QCOMPARE(doc.header.value("PROGRAMID"), QByteArray("Tesmar's Quenda"));
    QCOMPARE(doc.records.size(), 3);
    const auto& hawaii = doc.records[2];
    QCOMPARE(hawaii.value("CALL"), QByteArray("KH6ZZ"));
    QCOMPARE(hawaii.value("QSO_DATE"), QByteArray("20121104"));
    QCOMPARE(hawaii.value("BAND"), QByteArray("160M"));
    QCOMPARE(hawaii.value("MODE"), QByteArray("SSB"));
    // The power is written with its blanks as given, while the frequency " 1.812 " is trimmed to
    // 1.812.
    QCOMPARE(hawaii.value("TX_PWR"), QByteArray(" 5 W "));
    QCOMPARE(hawaii.value("FREQ"), QByteArray("1.812"));
    QCOMPARE(hawaii.value("TIME_ON"), QByteArray("0015"));
    QCOMPARE(hawaii.value("DXCC"), QByteArray("110"));
    QCOMPARE(hawaii.value("STATE"), QByteArray("HI"));
    QCOMPARE(hawaii.value("CONT"), QByteArray("OC"));
    QCOMPARE(hawaii.value("COMMENT"), QByteArray("Th\xE9 <end> & more"));
    // The second row, the Canadian contact with no rig frequency, gets neither a STATE nor a FREQ
    // field.
    QVERIFY(!doc.records[1].contains("STATE"));
    QVERIFY(!doc.records[1].contains("FREQ"));
}

void TestReportWriters::adifRecordFields_data()
{
    QTest::addColumn<LogRecord>("row");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("no answers: the second line ends with the continent, <eor> on it")
        << contact("1", "1", "A", "W1AW", "72", "CT", "2012/11/03", "21:05:41", "40") << ""
        << ""
        << QByteArray("<Call:4>W1AW <Qso_Date:8:d>20121103 <Band:3>40M <Mode:2>CW\r\n"
                      "<Time_On:4>2105 <DXCC:3>291 <State:2>CT <Cont:2>NA <eor>\r\n\r\n");
    QTest::newRow("no date that is a date: only that field goes")
        << contact("1", "1", "A", "W1AW", "72", "WMA", "2012/13/03", "9:05:00", "40") << ""
        << ""
        << QByteArray("<Call:4>W1AW <Band:3>40M <Mode:2>CW\r\n"
                      "<Time_On:4>0905 <DXCC:3>291 <State:2>MA <Cont:2>NA <eor>\r\n\r\n");
    QTest::newRow("Alaska keeps its state, Puerto Rico has none")
        << contact("1", "1", "A", "KL7X", "72", "AK", "2012/11/03", "21:05:41", "20") << "100"
        << ""
        << QByteArray("<Call:4>KL7X <Qso_Date:8:d>20121103 <Band:3>20M <Mode:2>CW\r\n"
                      "<Tx_Pwr:3>100 <Time_On:4>2105 <DXCC:1>6 <State:2>AK <Cont:2>NA <eor>\r\n\r\n");
    QTest::newRow("Puerto Rico: no state field")
        << contact("1", "1", "A", "KP4X", "72", "PR", "2012/11/03", "21:05:41", "20") << ""
        << "x"
        << QByteArray("<Call:4>KP4X <Qso_Date:8:d>20121103 <Band:3>20M <Mode:2>CW\r\n"
                      "<Time_On:4>2105 <DXCC:3>202 <Cont:2>NA <Comment:1>x\r\n<eor>\r\n\r\n");
    QTest::newRow("no call, no band, no time that is a time")
        << contact("1", "1", "A", "", "72", "NT", "", "--", "") << ""
        << "" << QByteArray("<Mode:2>CW\r\n<DXCC:1>1 <Cont:2>NA <eor>\r\n\r\n");
    QTest::newRow("lengths count the bytes written")
        << contact("1", "1", "A", "W1AW", "72", "CT", "2012/11/03", "2105", "10", " 28.0255 ")
        << QStringLiteral("1 kW") << QStringLiteral("Grüße")
        << QByteArray("<Call:4>W1AW <Qso_Date:8:d>20121103 <Band:3>10M <Mode:2>CW\r\n"
                      "<Tx_Pwr:4>1 kW <Freq:7>28.0255 <Time_On:4>2105 <DXCC:3>291 <State:2>CT <Cont:2>NA "
                      "<Comment:5>Gr\xFC\xDF"
                      "e\r\n<eor>\r\n\r\n");
}

void TestReportWriters::adifRecordFields()
{
    QFETCH(LogRecord, row);
    QFETCH(QString, power);
    QFETCH(QString, comment);
    QFETCH(QByteArray, expected);
    // The 0 is the contest mode, so every row here is written with MODE CW.
    QCOMPARE(reports::AdifRecord(row, 0, {power, comment}), expected);
}

void TestReportWriters::adifTimeOn_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("timeOn");
    QTest::newRow("hh:mm:ss") << "21:05:41"
                              << "2105";
    QTest::newRow("one-digit hour") << "9:05:00"
                                    << "0905";
    QTest::newRow("no colon: as it is") << "2105"
                                        << "2105";
    QTest::newRow("blanks around") << " 01:30:15 "
                                   << "0130";
    QTest::newRow("empty") << ""
                           << "0000";
    QTest::newRow("longer than four kept to four") << "123456"
                                                   << "1234";
}

void TestReportWriters::adifTimeOn()
{
    QFETCH(QString, stored);
    QFETCH(QString, timeOn);
    QCOMPARE(reports::adifTimeOn(stored), timeOn);
}

void TestReportWriters::sectionEntities_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("dxcc");
    QTest::addColumn<QString>("state");
    QTest::newRow("WMA") << "WMA" << 291 << "MA";
    QTest::newRow("NLI") << "NLI" << 291 << "NY";
    QTest::newRow("SDG") << "SDG" << 291 << "CA";
    QTest::newRow("MDC") << "MDC" << 291 << "MD";
    QTest::newRow("CT stays CT") << "CT" << 291 << "CT";
    QTest::newRow("PAC: Hawaii") << "PAC" << 110 << "HI";
    QTest::newRow("AK: Alaska") << "AK" << 6 << "AK";
    QTest::newRow("PR") << "PR" << 202 << "";
    QTest::newRow("VI") << "VI" << 285 << "";
    QTest::newRow("ONN") << "ONN" << 1 << "ONN";
    QTest::newRow("NT") << "NT" << 1 << "NT";
    QTest::newRow("NWT, an older name") << "NWT" << 1 << "NWT";
    // The lookup is exact and case-sensitive, so lowercase "wma" is not mapped: it gets the same
    // number as CT and keeps its own text as the state.
    QTest::newRow("compared exactly") << "wma" << 291 << "wma";
}

void TestReportWriters::sectionEntities()
{
    QFETCH(QString, section);
    QFETCH(int, dxcc);
    QFETCH(QString, state);
    QCOMPARE(reports::SectionToDXCC(section), dxcc);
    QCOMPARE(reports::SectionToState(section), state);
}

// ---- Dravik -----------------------------------------------------------------

void TestReportWriters::logExpFileOfTwoContacts()
{
    ContactLog log = threeContacts();
    // Only the first QSOCount rows go into the file, so the third contact of the log is left out
    // of the golden file.
    log.QSOCount = 2;
    QCOMPARE(reports::logExpFile(log, 0), golden("LogExp.txt"));
    // A log with no contacts gives an empty file rather than a header alone.
    QCOMPARE(reports::logExpFile(ContactLog {}, 0), QByteArray());
}

void TestReportWriters::logExpCountryAndState_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("contestMode");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("a V call is Canada whatever its section")
        << "VY1AA"
        << "WMA" << 1
        << QByteArray(R"("VY1AA","2012/11/03","40","SSB",,"21:05:41",,,,"Canada","",,,,,)"
                      R"("ARRL Deruvivu Vuvirizuziv Contest - Section - WMA")");
    QTest::newRow("any other call is USA, even in QC")
        << "K1ABC"
        << "QC" << 0
        << QByteArray(R"("K1ABC","2012/11/03","40","CW",,"21:05:41",,,,"USA","QC",,,,,)"
                      R"("ARRL Deruvivu Vuvirizuziv Contest - Section - QC")");
    QTest::newRow("Puerto Rico: empty state")
        << "KP4X"
        << "PR" << 0
        << QByteArray(R"("KP4X","2012/11/03","40","CW",,"21:05:41",,,,"USA","",,,,,)"
                      R"("ARRL Deruvivu Vuvirizuziv Contest - Section - PR")");
    QTest::newRow("state of the section")
        << "W1AW"
        << "EMA" << 0
        << QByteArray(R"("W1AW","2012/11/03","40","CW",,"21:05:41",,,,"USA","MA",,,,,)"
                      R"("ARRL Deruvivu Vuvirizuziv Contest - Section - EMA")");
}

void TestReportWriters::logExpCountryAndState()
{
    QFETCH(QString, call);
    QFETCH(QString, section);
    QFETCH(int, contestMode);
    QFETCH(QByteArray, expected);
    const LogRecord r = contact("1", "1", "A", call, "72", section, "2012/11/03", "21:05:41", "40");
    // Contest mode 1 gives SSB and 0 gives CW; each record is one CSV line ending in CR LF.
    QCOMPARE(reports::LogExpRecord(r, uint8_t(contestMode)), expected + "\r\n");
}

QTEST_MAIN(TestReportWriters)
#include "tst_report_writers.moc"
