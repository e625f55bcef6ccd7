// The sequential text files: every settings file and the log depend on these
// bytes, so the cases check them byte for byte.

#include "platform/seqfile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

using platform::SeqReader;
using platform::SeqWriter;

class TestSeqFile : public QObject {
    Q_OBJECT
private slots:
    void readsItems_data();
    void readsItems();
    void numbers_data();
    void numbers();
    void missingItemEndsReading();
    void values_data();
    void values();
    void booleansRoundTrip();
    void writerBytes();
    void writerStripsWhatTheFormatCannotCarry();
    void germanLocaleStillWritesAPoint();
    void appendAndRewrite();
    void readWholeFile();
    void writesTheDiskTakesInPartFail();
};

void TestSeqFile::readsItems_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("quoted text with a comma inside")
        << QByteArray("\"a,b\",\"c\"\r\n") << QStringList {"a,b", "c"};
    QTest::newRow("bare numbers and texts")
        << QByteArray("1,-3.5,\"x\"\r\n") << QStringList {"1", "-3.5", "x"};
    // A line end ends an item just as a comma does; the reader does not group items by line.
    QTest::newRow("line end separates items") << QByteArray("\"a\"\r\n\"b\"\r\n") << QStringList {"a", "b"};
    QTest::newRow("empty quoted item") << QByteArray("\"\",\"z\"\r\n") << QStringList {"", "z"};
    // A comma right before the line end leaves one empty item, so three items come out, not two.
    QTest::newRow("empty item after a comma at line end")
        << QByteArray("\"a\",\r\n\"b\"") << QStringList {"a", "", "b"};
    // A bare LF also ends an item, and the last item needs no line end at all.
    QTest::newRow("bare LF and no final line end") << QByteArray("\"a\"\n5") << QStringList {"a", "5"};
    // Blanks around an unquoted item are dropped.
    QTest::newRow("blanks around bare items") << QByteArray("  12 , \"q\"\r\n") << QStringList {"12", "q"};
    QTest::newRow("log record") << QByteArray(
        "\"58\",\"123\",\"A\",\"K1ABC\",\"85\",\"CT\",\"2012/11/04\",\"01:30:15\",\"40\",\"\"\r\n")
                                << QStringList {"58", "123", "A", "K1ABC", "85", "CT", "2012/11/04",
                                       "01:30:15", "40", ""};
}

void TestSeqFile::readsItems()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, items);
    // readText is called until it returns no value; every item, number or quoted text, comes back
    // as text, and the reader must then be at its end.
    SeqReader r(bytes);
    QStringList got;
    while (auto item = r.readText())
        got << *item;
    QCOMPARE(got, items);
    QVERIFY(r.atEnd());
}

void TestSeqFile::numbers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<double>("value");
    QTest::newRow("negative fraction") << QByteArray("-3.5") << true << -3.5;
    // A leading decimal point is read, the form the writer itself produces for 0.5.
    QTest::newRow("no leading zero") << QByteArray(".5") << true << 0.5;
    QTest::newRow("quoted number") << QByteArray("\"300\"") << true << 300.0;
    // &H starts a hexadecimal integer: 378 hex is 888.
    QTest::newRow("hexadecimal") << QByteArray("&H378") << true << 888.0;
    QTest::newRow("exponent") << QByteArray("1E-05") << true << 1e-5;
    // An unusable item gives no value, and the value column is then not compared.
    QTest::newRow("text is not a number") << QByteArray("\"abc\"") << false << 0.0;
    // The point is the only decimal mark, so "3,5" is no number.
    QTest::newRow("comma decimal is not a number") << QByteArray("\"3,5\"") << false << 0.0;
    QTest::newRow("empty is not a number") << QByteArray("\"\"") << false << 0.0;
}

void TestSeqFile::numbers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, usable);
    QFETCH(double, value);
    SeqReader r(bytes);
    const auto n = r.readNumber();
    QCOMPARE(n.has_value(), usable);
    if (usable)
        QCOMPARE(*n, value);
}

void TestSeqFile::missingItemEndsReading()
{
    // After both items the reader is at its end, and every further read gives no value rather than
    // a default.
    SeqReader r("\"a\",7\r\n");
    QCOMPARE(*r.readText(), QString("a"));
    QCOMPARE(*r.readInteger(), 7);
    QVERIFY(r.atEnd());
    QVERIFY(!r.readText().has_value());
    QVERIFY(!r.readNumber().has_value());

    // An integer outside the item's range is unusable.
    SeqReader bytes("300\r\n");
    // 300 is a valid integer but above 255, so readIntegerIn gives no value rather than clamping
    // it.
    QVERIFY(!bytes.readIntegerIn(0, 255).has_value());
}

void TestSeqFile::values_data()
{
    using Kind = platform::SeqValue::Kind;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("asBoolean"); // -1: not a true/false value
    QTest::newRow("true") << QByteArray("#TRUE#\r\n") << int(Kind::Boolean) << "#TRUE#" << 1;
    // Blanks around the marker are dropped, and the comma ends the item, leaving "1" unread.
    QTest::newRow("false") << QByteArray(" #FALSE# ,1") << int(Kind::Boolean) << "#FALSE#" << 0;
    // readBoolean also takes numbers: any non-zero number is true and zero is false.
    QTest::newRow("number, not zero") << QByteArray("-1\r\n") << int(Kind::Number) << "-1" << 1;
    QTest::newRow("number zero") << QByteArray("0\r\n") << int(Kind::Number) << "0" << 0;
    // Only unquoted upper-case #TRUE# and #FALSE# are Boolean; quoting makes any item text, which
    // readBoolean refuses.
    QTest::newRow("quoted words stay text")
        << QByteArray("\"#TRUE#\"\r\n") << int(Kind::Text) << "#TRUE#" << -1;
    QTest::newRow("quoted number stays text") << QByteArray("\"03\"\r\n") << int(Kind::Text) << "03" << -1;
    QTest::newRow("bare word is text") << QByteArray("TRUE\r\n") << int(Kind::Text) << "TRUE" << -1;
    QTest::newRow("lower case is no true/false value")
        << QByteArray("#true#\r\n") << int(Kind::Text) << "#true#" << -1;
}

void TestSeqFile::values()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, asBoolean);
    // Two readers over the same bytes, because each read takes its item: one reads a value of any
    // kind, the other a Boolean.
    SeqReader any(bytes);
    const auto v = any.readValue();
    QVERIFY(v.has_value());
    QCOMPARE(int(v->kind), kind);
    QCOMPARE(v->text, text);

    SeqReader flag(bytes);
    const auto b = flag.readBoolean();
    QCOMPARE(b.has_value(), asBoolean >= 0);
    if (b)
        QCOMPARE(int(*b), asBoolean);
}

void TestSeqFile::booleansRoundTrip()
{
    SeqWriter w;
    // Each call returns the writer so the calls chain; items on one line are joined by commas, and
    // endLine writes CR LF.
    w.integer(1).endLine().boolean(true).endLine().boolean(false).text("03").endLine();
    QCOMPARE(w.bytes(), QByteArray("1\r\n#TRUE#\r\n#FALSE#,\"03\"\r\n"));
    SeqReader r(w.bytes());
    QCOMPARE(*r.readInteger(), 1);
    QCOMPARE(*r.readBoolean(), true);
    QCOMPARE(*r.readBoolean(), false);
    QCOMPARE(*r.readText(), QString("03"));
    QVERIFY(r.atEnd());
    // Past the end a Boolean read gives no value, not false.
    QVERIFY(!r.readBoolean().has_value());
}

void TestSeqFile::writerBytes()
{
    SeqWriter w;
    // Numbers lose their leading zero (.5, .33) and texts are quoted, so the comma inside "a,b"
    // stays within the item.
    w.text("a,b").number(-3.5).number(0.5).single(0.33f).integer(42).endLine();
    w.text("").endLine();
    QCOMPARE(w.bytes(), QByteArray("\"a,b\",-3.5,.5,.33,42\r\n\"\"\r\n"));

    // What the writer writes, the reader reads back.
    SeqReader r(w.bytes());
    QCOMPARE(*r.readText(), QString("a,b"));
    QCOMPARE(*r.readNumber(), -3.5);
    QCOMPARE(*r.readNumber(), 0.5);
    // single writes 0.33f as .33; as a double that is not the float's exact value, so it is
    // converted back to float before comparing.
    QCOMPARE(float(*r.readNumber()), 0.33f);
}

void TestSeqFile::writerStripsWhatTheFormatCannotCarry()
{
    SeqWriter w;
    // The quote, CR and LF are removed, leaving K1ABC, while Latin-1 characters pass through as
    // the same single bytes.
    w.text("K1\"AB\r\nC").text(QString::fromLatin1("\xe9t\xe9")).endLine();
    QCOMPARE(w.bytes(), QByteArray("\"K1ABC\",\"\xe9t\xe9\"\r\n"));
}

void TestSeqFile::germanLocaleStillWritesAPoint()
{
    const QLocale saved;
    // The German locale writes a comma as the decimal mark; the writer must not follow the default
    // locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SeqWriter w;
    w.number(3.5).single(-0.25f).endLine();
    SeqReader r(w.bytes());
    const auto a = r.readNumber();
    // The default is restored before the checks, so a failed QCOMPARE cannot leave the German
    // locale set for the tests that follow.
    QLocale::setDefault(saved);
    QCOMPARE(w.bytes(), QByteArray("3.5,-.25\r\n"));
    QCOMPARE(*a, 3.5);
}

void TestSeqFile::appendAndRewrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    // appendAndSync creates the file on first use and adds to its end after that.
    QVERIFY(platform::appendAndSync(path, "one\r\n"));
    QVERIFY(platform::appendAndSync(path, "two\r\n"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("one\r\ntwo\r\n"));
    f.close();
    // writeFileAtomically replaces the whole content, so the reopened file holds only the new
    // bytes.
    QVERIFY(platform::writeFileAtomically(path, "new\r\n"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new\r\n"));
    // Appending into a folder that does not exist fails and returns false.
    QVERIFY(!platform::appendAndSync(dir.filePath("no/such/folder/x"), "x"));
}

void TestSeqFile::readWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    QVERIFY(platform::writeFileAtomically(path, "one\r\n"));
    QCOMPARE(platform::readWholeFile(path), std::optional<QByteArray>("one\r\n"));
    QVERIFY(!platform::readWholeFile(dir.filePath("missing.txt")));
    // A folder opens on some systems but cannot be read.
    QVERIFY(!platform::readWholeFile(dir.path()));
}

void TestSeqFile::writesTheDiskTakesInPartFail()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    const QByteArray old(300, 'o');
    QVERIFY(platform::writeFileAtomically(path, old));
    // Files may grow to 400 bytes only, as on a disk that fills up (a limit
    // that binds root as well).
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    const rlimit limited {400, saved.rlim_max};
    // With SIGXFSZ ignored just above, a write past the limit fails with an error instead of
    // ending the process; the hard limit is left as it was, so the saved limits can be set back.
    setrlimit(RLIMIT_FSIZE, &limited);
    // 600 bytes are more than 400, so the new content cannot be written, and the old 300-byte file
    // must stay as it was.
    const bool rewritten = platform::writeFileAtomically(path, QByteArray(600, 'n'));
    // 300 plus 200 makes 500 bytes, past the limit, so the append fails partway and must leave the
    // file at its old 300 bytes.
    const bool appended = platform::appendAndSync(path, QByteArray(200, 'a'));
    // The old file has no line end last: the one put before the line is
    // taken back with it.
    const bool appendedLine = platform::appendLineAndSync(path, QByteArray(200, 'a') + "\r\n");
    // The limit is lifted before any check, so a failed check cannot leave later tests under it.
    setrlimit(RLIMIT_FSIZE, &saved);

    QVERIFY(!rewritten);
    QVERIFY(!appended);
    QVERIFY(!appendedLine);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    // No other file from the failed rewrite is left beside log.txt.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {"log.txt"});
}

QTEST_GUILESS_MAIN(TestSeqFile)
#include "tst_seqfile.moc"
