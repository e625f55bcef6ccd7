// The rig reply decoders: every family's answers as the rigs send them,
// answers with an echo or other text around them, and answers cut off or
// holding bytes that are no digits, which must change nothing rather than
// give a made-up frequency. The Pegasus exchange file from a real folder.

#include "rig/decoders.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using rig::RigKind;
using rig::RigReading;

// Registers RigKind with Qt's meta-type system so it can serve as a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(RigKind)

namespace {

// A row expecting this value requires the decoder to return no frequency at all; a real reading is
// never negative, so it cannot collide with one.
const double kNoFrequency = -1;
// Marks a row whose mode must stay unset. It differs from the empty string, which the Pegasus rows
// expect as a real, empty mode.
const QString kNoMode = QStringLiteral("(unchanged)");
// decodesReplies maps an absent VFO to this value, so rows that name no VFO compare equal to it.
const int kNoVfo = -1;

// A Kenwood "IF" answer of 38 characters for 14.025 MHz with the given mode
// and VFO digits (0-based places 28 and 29).
QByteArray kenwoodIf(char mode, char vfo)
{
    // "IF" plus eleven frequency digits, 00014025000 = 14025000 Hz, then padding up to 28
    // characters.
    QByteArray a = "IF00014025000     +000000000";
    // Guards the layout so that the mode and the VFO land on places 28 and 29; the result is 28 +
    // 2 + 8 = 38 characters.
    Q_ASSERT(a.size() == 28);
    return a + mode + vfo + "0000000;";
}

// Turns a hex text into the raw bytes a binary rig sends, two digits to a byte: "0142500002" gives
// five bytes.
QByteArray bytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

} // namespace

// Pairs each table-driven slot with its _data slot, which fills the rows. decodesReplies feeds one
// reply at a time to rig::decodeRigReply, and cutAnswersMakeUpNothing feeds every prefix of an
// answer. The Pegasus slots point the reader at a temporary folder through an environment
// variable.
class TestRigDecoders : public QObject {
    Q_OBJECT
private slots:
    void decodesReplies_data();
    void decodesReplies();
    void cutAnswersMakeUpNothing_data();
    void cutAnswersMakeUpNothing();
    void digitConverters_data();
    void digitConverters();
    void pegasusFile_data();
    void pegasusFile();
    void pegasusFolder();
};

void TestRigDecoders::decodesReplies_data()
{
    QTest::addColumn<RigKind>("kind");
    // 0 stands for the mode poll; each row casts it to uint8_t before it reaches the decoder.
    QTest::addColumn<int>("lastRequest"); // 1: the frequency poll went out last
    QTest::addColumn<QString>("txtFreq");
    QTest::addColumn<QString>("txtMode");
    QTest::addColumn<QByteArray>("reply");
    // Kept as a double in the table and turned into a float when compared, since the decoder's
    // frequency is a float.
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("vfo");

    // vfo defaults to kNoVfo, so only the Kenwood 2 rows have to name one.
    auto row
        = [](const char* name, RigKind kind, int lastRequest, const QString& freqCmd, const QString& modeCmd,
              const QByteArray& reply, double mhz, const QString& mode, int vfo = kNoVfo) {
              QTest::newRow(name) << kind << lastRequest << freqCmd << modeCmd << reply << mhz << mode << vfo;
          };
    const QString fa = "FA;", md = "MD;";

    // Kenwood and Elecraft.
    row("kenwood frequency", RigKind::Kenwood, 0, fa, md, "FA00028475000;", 28.475, kNoMode);
    // The frequency needs its closing ';'; without it nothing is read.
    row("kenwood answer without its ';'", RigKind::Kenwood, 0, fa, md, "FA00028475000", kNoFrequency,
        kNoMode);
    // The field is chosen by the poll's own first two letters. With "FB;" polled, the FA field
    // before it is passed over and FB's 14.025 is read.
    row("kenwood prefix from the poll: FB", RigKind::Kenwood, 0, "FB;", md, "FA00007000000;FB00014025000;",
        14.025, kNoMode);
    // A poll shorter than three characters yields no prefix, so even a whole FA answer reads
    // nothing.
    row("kenwood poll under 3 characters reads no frequency", RigKind::Kenwood, 0, "FA", md, "FA00028475000;",
        kNoFrequency, kNoMode);
    row("kenwood MD3 is CW", RigKind::Kenwood, 0, fa, md, "MD3;", kNoFrequency, "CW");
    row("kenwood MD7 is CW", RigKind::Kenwood, 0, fa, md, "MD7;", kNoFrequency, "CW");
    row("kenwood MD2 is phone", RigKind::Kenwood, 0, fa, md, "MD2;", kNoFrequency, "PH");
    row("kenwood bare MD changes nothing", RigKind::Kenwood, 0, fa, md, "MD", kNoFrequency, kNoMode);
    // Unlike the frequency, a mode whose ';' has not come yet is still read.
    row("kenwood mode cut before its ';'", RigKind::Kenwood, 0, fa, md, "MD3", kNoFrequency, "CW");
    row("elecraft both answers", RigKind::Elecraft, 0, fa, md, "FA00014025000;MD3;", 14.025, "CW");
    // The first "FA" found belongs to the echo "FA;", which has no digits. The answer after it is
    // not used, so the row reads nothing rather than a later match.
    row("echo first: the echo is read and is no number", RigKind::Kenwood, 0, fa, md, "FA;FA00028475000;",
        kNoFrequency, kNoMode);
    row("kenwood digits with a letter", RigKind::Kenwood, 0, fa, md, "FA0002847x000;", kNoFrequency, kNoMode);

    // Kenwood 2.
    row("kenwood 2 mode 7 is phone", RigKind::Kenwood2, 0, "IF;", "", kenwoodIf('7', '0'), 14.025, "PH", 0);
    row("kenwood 2 mode 3, VFO B", RigKind::Kenwood2, 0, "IF;", "", kenwoodIf('3', '1'), 14.025, "CW", 1);
    // An answer that stops before place 28 keeps its frequency and reads the missing mode as
    // phone.
    row("kenwood 2 answer ending before the mode", RigKind::Kenwood2, 0, "IF;", "", "IF00014025000;", 14.025,
        "PH");
    // The frequency needs 14 characters: the 11 digits and one after them. left(13) holds the
    // digits alone and reads nothing.
    row("kenwood 2 cut one short of the frequency", RigKind::Kenwood2, 0, "IF;", "",
        kenwoodIf('3', '1').left(13), kNoFrequency, kNoMode);
    // left(29) ends right after the mode, so the mode is read and the VFO stays unset.
    row("kenwood 2 cut before the VFO", RigKind::Kenwood2, 0, "IF;", "", kenwoodIf('3', '1').left(29), 14.025,
        "CW");
    // A VFO place that holds no digit leaves the VFO unset, while the frequency and mode still
    // read.
    row("kenwood 2 VFO no digit", RigKind::Kenwood2, 0, "IF;", "", kenwoodIf('3', ';'), 14.025, "CW");
    // Swaps the 13-character head for one with a letter in the digits and keeps the rest. The
    // whole reply then gives nothing, not even its mode.
    row("kenwood 2 frequency no number: nothing", RigKind::Kenwood2, 0, "IF;", "",
        "IF0001402x000" + kenwoodIf('3', '1').mid(13), kNoFrequency, kNoMode);

    // FTdx9000.
    const QString md0 = "MD0;";
    // lastRequest 1: the frequency poll went out last. "FA" plus eight digits of hertz, 28475000,
    // gives 28.475.
    row("ftdx9000 frequency", RigKind::YaesuFTdx9000, 1, fa, md0, "FA28475000;", 28.475, kNoMode);
    // Eight digits are enough here; the ';' is not needed.
    row("ftdx9000 frequency without ';'", RigKind::YaesuFTdx9000, 1, fa, md0, "FA28475000", 28.475, kNoMode);
    // Seven digits are too few, and no shorter frequency is made up from them.
    row("ftdx9000 seven digits: nothing", RigKind::YaesuFTdx9000, 1, fa, md0, "FA2847500", kNoFrequency,
        kNoMode);
    // "MD0" and the mode digit are enough without the ';'.
    row("ftdx9000 mode cut before its ';'", RigKind::YaesuFTdx9000, 0, fa, md0, "MD03", kNoFrequency, "CW");
    // "MD0" alone, with no mode digit after it, changes nothing.
    row("ftdx9000 mode cut before its digit", RigKind::YaesuFTdx9000, 0, fa, md0, "MD0", kNoFrequency,
        kNoMode);
    row("ftdx9000 MD03 is CW", RigKind::YaesuFTdx9000, 0, fa, md0, "MD03;", kNoFrequency, "CW");
    // A letter in the mode place reads as phone.
    row("ftdx9000 mode letter is phone", RigKind::YaesuFTdx9000, 0, fa, md0, "MD0C;", kNoFrequency, "PH");
    // Both fields are found whatever their order in the reply.
    row("ftdx9000 both in one reply", RigKind::YaesuFTdx9000, 0, fa, md0, "MD03;FA07050000;", 7.05, "CW");

    // Orion.
    row("orion frequency", RigKind::TenTecOrion, 0, "?AF", "?RMM", "@AF28475000\r", 28.475, kNoMode);
    // The "?AF\r" echo ahead of the answer does not disturb the "@AF" field after it.
    row("orion with text before", RigKind::TenTecOrion, 0, "?AF", "?RMM", "?AF\r@AF28475000\r", 28.475,
        kNoMode);
    // The frequency counts only once its CR has come.
    row("orion frequency without CR", RigKind::TenTecOrion, 0, "?AF", "?RMM", "@AF28475000", kNoFrequency,
        kNoMode);
    row("orion mode 2", RigKind::TenTecOrion, 0, "?AF", "?RMM", "@RMM2\r", kNoFrequency, "CW");
    row("orion mode 3 with frequency", RigKind::TenTecOrion, 0, "?AF", "?RMM", "@AF14025000\r@RMM3\r", 14.025,
        "CW");
    row("orion mode 0", RigKind::TenTecOrion, 0, "?AF", "?RMM", "@RMM0\r", kNoFrequency, "PH");
    // "@RMM" with no digit reads as phone, which cutAnswersMakeUpNothing allows for Orion.
    row("orion mode missing", RigKind::TenTecOrion, 0, "?AF", "?RMM", "@RMM", kNoFrequency, "PH");

    // Yaesu five-byte.
    row("yaesu 14.25 CW", RigKind::Yaesu, 1, "", "", bytes("0142500002"), 14.25, "CW");
    // A mode byte outside the decoder's list leaves the mode unset while the frequency still
    // reads.
    row("yaesu unlisted mode keeps it", RigKind::Yaesu, 1, "", "", bytes("014250000A"), 14.25, kNoMode);
    row("yaesu mode 84 is phone", RigKind::Yaesu, 1, "", "", bytes("0142500084"), 14.25, "PH");
    // The nibble A is no decimal digit, so the whole reply reads nothing.
    row("yaesu digit above 9: nothing", RigKind::Yaesu, 1, "", "", bytes("1A42500002"), kNoFrequency,
        kNoMode);
    // 00 05 00 00 gives 00050000, which reads as .50000 = 0.5 MHz; mode byte 01 is phone.
    row("yaesu 0.5 MHz", RigKind::Yaesu, 1, "", "", bytes("0005000001"), 0.5, "PH");
    row("yaesu four bytes", RigKind::Yaesu, 1, "", "", bytes("01425000"), kNoFrequency, kNoMode);

    // CI-V.
    const QString civF = "FE FE 64 E0 03 FD", civM = "FE FE 64 E0 04 FD";
    // The echo of the poll comes first. The answer's five BCD bytes, least significant first (00
    // 50 02 14 00), read backwards as 0014025000, which is 14.025.
    row("icom echo then answer", RigKind::Icom, 1, civF, civM, bytes("FEFE64E003FDFEFEE064030050021400FD"),
        14.025, kNoMode);
    // IcomDigitsToMHz alone would turn these eight digits into 1402.5000 (see digitConverters),
    // yet the 735's four-byte answer must still read 14.025.
    row("icom 735 four data bytes", RigKind::Icom735, 1, civF, civM,
        bytes("FEFE64E003FDFEFEE0640300500214FD"), 14.025, kNoMode);
    row("omni vi", RigKind::TenTecOmniVI, 1, "FE FE 04 E0 03 FD", "FE FE 04 E0 04 FD",
        bytes("FEFEE004030050021400FD"), 14.025, kNoMode);
    // Of two whole answers the later wins: 00 00 05 07 00 reads as 7.05.
    row("icom two answers: the later one", RigKind::Icom, 1, civF, civM,
        bytes("FEFEE064030050021400FDFEFEE064030000050700FD"), 7.05, kNoMode);
    row("icom cut after the command", RigKind::Icom, 1, civF, civM, bytes("FEFE64E003FDFEFEE06403"),
        kNoFrequency, kNoMode);
    // Without the closing FD the frame is not taken.
    row("icom cut before FD", RigKind::Icom, 1, civF, civM, bytes("FEFE64E003FDFEFEE064030050021400"),
        kNoFrequency, kNoMode);
    // A whole answer followed by a cut one gives the whole one's 14.025.
    row("icom cut answer after a whole one", RigKind::Icom, 1, civF, civM,
        bytes("FEFEE064030050021400FDFEFEE06403005002"), 14.025, kNoMode);
    row("icom non-BCD data", RigKind::Icom, 1, civF, civM, bytes("FEFEE064030050A21400FD"), kNoFrequency,
        kNoMode);
    // lastRequest 0: a mode frame, command 04, with mode byte 03 reads as CW.
    row("icom mode CW", RigKind::Icom, 0, civF, civM, bytes("FEFEE064040301FD"), kNoFrequency, "CW");
    row("icom mode CW-R is phone", RigKind::Icom, 0, civF, civM, bytes("FEFEE064040701FD"), kNoFrequency,
        "PH");
    row("icom mode echo alone", RigKind::Icom, 0, civF, civM, bytes("FEFE64E004FD"), kNoFrequency, kNoMode);
    // On a mode turn, a frequency frame is not read at all.
    row("icom frequency frame on a mode tick", RigKind::Icom, 0, civF, civM, bytes("FEFEE064030050021400FD"),
        kNoFrequency, kNoMode);

    // Status-record Yaesus.
    row("890 with CW", RigKind::Yaesu890, 1, "", "", bytes("0000156684000002"), 14.025, "CW");
    row("890 mode digit 8 keeps it", RigKind::Yaesu890, 1, "", "", bytes("0000156684000008"), 14.025,
        kNoMode);
    // Only the low half of the mode byte counts: 0x21 reads as 1, which is phone.
    row("890 high half of byte 8 is not the mode", RigKind::Yaesu890, 1, "", "", bytes("0000156684000021"),
        14.025, "PH");
    // Five bytes hold the frequency but no mode byte.
    row("890 five bytes: no mode", RigKind::Yaesu890, 1, "", "", bytes("0000156684"), 14.025, kNoMode);
    row("890 four bytes", RigKind::Yaesu890, 1, "", "", bytes("00001566"), kNoFrequency, kNoMode);
    row("990 four bytes", RigKind::Yaesu990, 1, "", "", bytes("00156684"), kNoFrequency, kNoMode);
    row("1000 four bytes", RigKind::Yaesu1000, 1, "", "", bytes("00015668"), kNoFrequency, kNoMode);
    // The 920 holds hertz in binary: 00 D6 01 28 is 14025000.
    row("920 four bytes", RigKind::Yaesu920, 1, "", "", bytes("0000D601"), kNoFrequency, kNoMode);
    row("990", RigKind::Yaesu990, 1, "", "", bytes("0015668400"), 14.025, kNoMode);
    row("1000 D reads as the 990", RigKind::Yaesu1000D, 1, "", "", bytes("0015668400000000"), 14.025, "PH");
    row("1000 phone", RigKind::Yaesu1000, 1, "", "", bytes("0001566840000007"), 14.025, "PH");
    row("920 CW", RigKind::Yaesu920, 1, "", "", bytes("0000D60128000001"), 14.025, "CW");
    // A seven-byte record lacks its mode byte and reads as phone, so cutAnswersMakeUpNothing
    // allows phone for the 920.
    row("920 seven bytes is phone", RigKind::Yaesu920, 1, "", "", bytes("0000D601280000"), 14.025, "PH");
    // Bytes 00 25 40 01, read backwards as 01402500, give 14.025; the tenth byte is the mode.
    row("757 GX II CW", RigKind::Yaesu757GXII, 1, "", "", bytes("00000000000025400102"), 14.025, "CW");
    row("757 GX II AM", RigKind::Yaesu757GXII, 1, "", "", bytes("00000000000025400104"), 14.025, "AM");
    row("757 GX II mode 1A reads 1", RigKind::Yaesu757GXII, 1, "", "", bytes("0000000000002540011A"), 14.025,
        "PH");
    row("757 GX II mode 45 keeps it", RigKind::Yaesu757GXII, 1, "", "", bytes("00000000000025400145"), 14.025,
        kNoMode);
    // Unlike the 890, this type gives no frequency when the mode byte has not come.
    row("757 GX II without its mode byte", RigKind::Yaesu757GXII, 1, "", "", bytes("000000000000254001"),
        kNoFrequency, kNoMode);
    row("757 GX II digit above 9", RigKind::Yaesu757GXII, 1, "", "", bytes("000000000000254A0102"),
        kNoFrequency, kNoMode);

    // Ten-Tec front panel.
    row("front panel frequency", RigKind::TenTecFntPnl, 1, "3F 41 0D", "3F 4D 0D", bytes("4100D601280D"),
        14.025, kNoMode);
    row("front panel four bytes", RigKind::TenTecFntPnl, 1, "3F 41 0D", "3F 4D 0D", bytes("4100D601"),
        kNoFrequency, kNoMode);
    // The frequency is read once its four bytes are in, even before the CR.
    row("front panel frequency cut before its CR", RigKind::TenTecFntPnl, 1, "3F 41 0D", "3F 4D 0D",
        bytes("4100D60128"), 14.025, kNoMode);
    row("front panel mode cut before its CR", RigKind::TenTecFntPnl, 0, "3F 41 0D", "3F 4D 0D",
        bytes("4D0303"), kNoFrequency, "CW");
    // Two bytes are too few for a mode; three are enough, as the row above shows.
    row("front panel mode one byte short", RigKind::TenTecFntPnl, 0, "3F 41 0D", "3F 4D 0D", bytes("4D03"),
        kNoFrequency, kNoMode);
    row("front panel mode CW", RigKind::TenTecFntPnl, 0, "3F 41 0D", "3F 4D 0D", bytes("4D03030D"),
        kNoFrequency, "CW");
    row("front panel mode 1 phone", RigKind::TenTecFntPnl, 0, "3F 41 0D", "3F 4D 0D", bytes("4D01010D"),
        kNoFrequency, "PH");
    row("front panel mode 5 keeps it", RigKind::TenTecFntPnl, 0, "3F 41 0D", "3F 4D 0D", bytes("4D050D"),
        kNoFrequency, kNoMode);

    // Types without a decoder.
    row("other decodes nothing", RigKind::Other, 0, fa, md, "FA00028475000;MD3;", kNoFrequency, kNoMode);
}

void TestRigDecoders::decodesReplies()
{
    QFETCH(RigKind, kind);
    QFETCH(int, lastRequest);
    QFETCH(QString, txtFreq);
    QFETCH(QString, txtMode);
    QFETCH(QByteArray, reply);
    QFETCH(double, mhz);
    QFETCH(QString, mode);
    QFETCH(int, vfo);

    // The whole answer goes in as it stands, and so do both command texts.
    const RigReading r = rig::decodeRigReply(kind, uint8_t(lastRequest), reply, txtFreq, txtMode);
    if (mhz == kNoFrequency) {
        // On failure, prints the frequency that was read in place of none.
        QVERIFY2(!r.freqMHz, qPrintable(QString::number(double(r.freqMHz.value_or(0)))));
    } else {
        QVERIFY(r.freqMHz);
        QCOMPARE(*r.freqMHz, float(mhz));
    }
    // Compares through value_or("(none)") below, so an absent mode fails with readable text rather
    // than a crash.
    if (mode == kNoMode)
        QVERIFY2(!r.mode, qPrintable(r.mode.value_or(QString())));
    else
        QCOMPARE(r.mode.value_or("(none)"), mode);
    QCOMPARE(r.vfo ? int(*r.vfo) : kNoVfo, vfo);
}

void TestRigDecoders::cutAnswersMakeUpNothing_data()
{
    QTest::addColumn<RigKind>("kind");
    QTest::addColumn<int>("lastRequest");
    QTest::addColumn<QString>("txtFreq");
    QTest::addColumn<QString>("txtMode");
    QTest::addColumn<QByteArray>("answer");
    // The decoders that read a mode missing from a cut answer as phone.
    QTest::addColumn<bool>("missingModeIsPhone");

    const QString civF = "FE FE 64 E0 03 FD", civM = "FE FE 64 E0 04 FD";
    auto row = [](const char* name, RigKind kind, int lastRequest, const QString& freqCmd,
                   const QString& modeCmd, const QByteArray& answer, bool missingModeIsPhone = false) {
        QTest::newRow(name) << kind << lastRequest << freqCmd << modeCmd << answer << missingModeIsPhone;
    };
    row("kenwood", RigKind::Kenwood, 0, "FA;", "MD;", "FA00028475000;MD3;");
    // Kenwood 2 reads a cut-off mode as phone, so phone is allowed there.
    row("kenwood 2", RigKind::Kenwood2, 0, "IF;", "", kenwoodIf('3', '1'), true);
    row("ftdx9000", RigKind::YaesuFTdx9000, 0, "FA;", "MD0;", "FA28475000;MD03;");
    row("orion", RigKind::TenTecOrion, 0, "?AF", "?RMM", "@AF28475000\r@RMM3\r", true);
    row("yaesu", RigKind::Yaesu, 1, "", "", bytes("0142500002"));
    row("icom", RigKind::Icom, 1, civF, civM, bytes("FEFE64E003FDFEFEE064030050021400FD"));
    // This answer comes without an echo, unlike the Icom row above it.
    row("icom 735", RigKind::Icom735, 1, civF, civM, bytes("FEFEE0640300500214FD"));
    row("icom mode", RigKind::Icom, 0, civF, civM, bytes("FEFEE064040301FD"));
    row("890", RigKind::Yaesu890, 1, "", "", bytes("0000156684000002"));
    row("990", RigKind::Yaesu990, 1, "", "", bytes("0015668400000002"));
    row("1000", RigKind::Yaesu1000, 1, "", "", bytes("0001566840000002"));
    row("920", RigKind::Yaesu920, 1, "", "", bytes("0000D60128000001"), true);
    row("757 GX II", RigKind::Yaesu757GXII, 1, "", "", bytes("00000000000025400102"));
    row("front panel frequency", RigKind::TenTecFntPnl, 1, "", "", bytes("4100D601280D"));
    row("front panel mode", RigKind::TenTecFntPnl, 0, "", "", bytes("4D03030D"));
}

void TestRigDecoders::cutAnswersMakeUpNothing()
{
    // A poll can read an answer before all of it has come. Cut anywhere, an
    // answer gives what the whole one gives, or nothing: never another
    // frequency (which would be logged) nor another mode.
    QFETCH(RigKind, kind);
    QFETCH(int, lastRequest);
    QFETCH(QString, txtFreq);
    QFETCH(QString, txtMode);
    QFETCH(QByteArray, answer);
    QFETCH(bool, missingModeIsPhone);

    const RigReading whole = rig::decodeRigReply(kind, uint8_t(lastRequest), answer, txtFreq, txtMode);
    // The whole answer must give something, or the loop below would prove nothing.
    QVERIFY(whole.freqMHz || whole.mode);
    // Every strict prefix, down to the empty one, goes through the decoder.
    for (qsizetype n = 0; n < answer.size(); ++n) {
        const QByteArray cut = answer.left(n);
        const RigReading r = rig::decodeRigReply(kind, uint8_t(lastRequest), cut, txtFreq, txtMode);
        // Names the cut length and its bytes in hex so that a failing prefix can be read off at
        // once.
        const QByteArray where = "cut to " + QByteArray::number(n) + ": " + cut.toHex(' ');
        if (r.freqMHz)
            QVERIFY2(r.freqMHz == whole.freqMHz, where.constData());
        // A prefix may differ from the whole only by reading phone, and only for the decoders so
        // flagged. For example, Orion's "@AF28475000\r@RMM" reads PH where the whole answer reads
        // CW.
        if (r.mode && r.mode != whole.mode)
            QVERIFY2(missingModeIsPhone && *r.mode == QLatin1String("PH"), where.constData());
        if (r.vfo)
            QVERIFY2(r.vfo == whole.vfo, where.constData());
    }
}

void TestRigDecoders::digitConverters_data()
{
    QTest::addColumn<bool>("icom");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("text");

    // The first three digits are the MHz, with leading zeros dropped, and the last five follow the
    // point: 014|25000 gives 14.25000.
    QTest::newRow("yaesu 14.25") << false << "01425000"
                                 << "14.25000";
    // Three zeros leave the integer part empty, so the text begins with the point.
    QTest::newRow("yaesu all leading zeros") << false << "00050000"
                                             << ".50000";
    QTest::newRow("yaesu 144 MHz") << false << "14405000"
                                   << "144.05000";
    // Icom takes the first four digits as the MHz: 0014|025000 gives 14.025000.
    QTest::newRow("icom five bytes") << true << "0014025000"
                                     << "14.025000";
    // 1402|5000: eight digits split the same way give 1402.5000.
    QTest::newRow("icom 735 four bytes") << true << "14025000"
                                         << "1402.5000";
    QTest::newRow("icom 1.8 MHz") << true << "0001830000"
                                  << "1.830000";
    // With no digits both parts are empty and only the point is left.
    QTest::newRow("icom nothing") << true << ""
                                  << ".";
}

void TestRigDecoders::digitConverters()
{
    QFETCH(bool, icom);
    QFETCH(QString, digits);
    QFETCH(QString, text);
    QCOMPARE(icom ? rig::IcomDigitsToMHz(digits) : rig::YaesuDigitsToMHz(digits), text);
}

void TestRigDecoders::pegasusFile_data()
{
    QTest::addColumn<QByteArray>("contents"); // "(none)": no file
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("mode");

    // A frequency, a comma, and a quoted mode; USB reads as phone.
    QTest::newRow("USB is phone") << QByteArray("14.025,\"USB\"\r\n") << 14.025 << "PH";
    // The items may also stand on separate lines.
    QTest::newRow("CW, items on two lines") << QByteArray("7.025\r\n\"CW\"\r\n") << 7.025 << "CW";
    // An empty quoted mode is returned as an empty mode, not as none.
    QTest::newRow("empty mode stays empty") << QByteArray("14.025,\"\"\r\n") << 14.025 << "";
    QTest::newRow("mode missing: frequency stands") << QByteArray("14.025\r\n") << 14.025 << kNoMode;
    // A frequency that is no number drops the whole reading, including the CW after it.
    QTest::newRow("frequency no number") << QByteArray("\"abc\",\"CW\"\r\n") << kNoFrequency << kNoMode;
    QTest::newRow("empty file") << QByteArray() << kNoFrequency << kNoMode;
    QTest::newRow("no file") << QByteArray("(none)") << kNoFrequency << kNoMode;
}

void TestRigDecoders::pegasusFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(double, mhz);
    QFETCH(QString, mode);

    QTemporaryDir dir;
    // Points the reader at the temporary folder, which pegasusFolder shows takes the place of the
    // home folder.
    qputenv("QUENDA_PEGASUS_DIR", dir.path().toLocal8Bit());
    if (contents != "(none)") {
        // Written only in the scope of this block, so the QFile is closed and its bytes are on
        // disk before the file is read.
        QFile f(dir.filePath("PEGASUS.OUT"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    const RigReading r = rig::ReadPegasusFile();
    // Cleared at once so that later tests see the default folder.
    qunsetenv("QUENDA_PEGASUS_DIR");

    if (mhz == kNoFrequency) {
        QVERIFY(!r.freqMHz);
    } else {
        QVERIFY(r.freqMHz);
        QCOMPARE(*r.freqMHz, float(mhz));
    }
    if (mode == kNoMode)
        QVERIFY(!r.mode);
    else
        QCOMPARE(r.mode.value_or("(none)"), mode);
}

void TestRigDecoders::pegasusFolder()
{
    qunsetenv("QUENDA_PEGASUS_DIR");
    // With no variable set, the folder is Pegasus under the home path.
    QCOMPARE(rig::pegasusFolder(), QDir::homePath() + "/Pegasus");
    qputenv("QUENDA_PEGASUS_DIR", "/srv/pegasus");
    // A set variable is used as given, with nothing appended.
    QCOMPARE(rig::pegasusFolder(), QString("/srv/pegasus"));
    qunsetenv("QUENDA_PEGASUS_DIR");
}

// Runs the tests under a QCoreApplication, since nothing here needs windows.
QTEST_GUILESS_MAIN(TestRigDecoders)
#include "tst_rig_decoders.moc"
