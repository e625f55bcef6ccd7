// "SharedUserPreferences.xml": byte-exact files in a temporary folder.

#include "start/folders.h"
#include "start/shared_preferences.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Every golden file starts with these bytes and then "\r\n"; the comparisons are byte for byte, so
// spacing and quotes matter.
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as "(missing)", so a failed comparison shows that text
    // instead of empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The file as other programs read it: the elements wrapped in a root.
bool wellFormed(const QByteArray& file)
{
    // Cuts off the declaration at the first "\r\n"; the rest may hold several top-level elements,
    // and XML allows only one root, hence the wrapper.
    QByteArray body = file.mid(file.indexOf("\r\n"));
    QXmlStreamReader xml("<root>" + body + "</root>");
    while (!xml.atEnd())
        xml.readNext();
    // Well formed means the reader got to the end without an error.
    return !xml.hasError();
}

} // namespace

// Runs LoadXMLFile, SetXMLValue, SaveXMLFile and xmlValue against files in a fresh temporary
// folder, comparing whole files with expected bytes.
class TestSharedPreferences : public QObject {
    Q_OBJECT
private slots:
    void init();
    void stationDoneWritesTheDeclarationAndFiveElements();
    void settingAKeyAgainReplacesItInPlace();
    void handEditedFiles_data();
    void handEditedFiles();
    void markupInValuesIsEscaped();
    void textBeyondAsciiSurvivesARoundTrip();
    void failedWriteIsReported();

private:
    QString xmlPath() const { return dir->filePath("SharedUserPreferences.xml"); }
    std::unique_ptr<QTemporaryDir> dir;
};

void TestSharedPreferences::init()
{
    // Each test gets a new folder, and the old one goes with its files; resetFolders keeps one
    // test's loaded text in folders() from reaching the next.
    dir = std::make_unique<QTemporaryDir>();
    start::resetFolders();
}

void TestSharedPreferences::stationDoneWritesTheDeclarationAndFiveElements()
{
    // Loading a file that does not exist succeeds: it records the path, keeps only the declaration
    // in memory and writes nothing.
    QVERIFY(start::LoadXMLFile(xmlPath()));
    QCOMPARE(start::folders().XMLFile, xmlPath());
    QCOMPARE(start::folders().XMLText.toLatin1(), kDeclaration);
    QVERIFY(!QFile::exists(xmlPath()));

    // The station dialog's Done, in its order; only the last one saves.
    QVERIFY(start::SetXMLValue("OWN_CALL", "K1ABC", 0));
    QVERIFY(start::SetXMLValue("OWN_ARRL_SECTION", "CT", 0));
    QVERIFY(start::SetXMLValue("OWN_UTC", "5", 0));
    QVERIFY(start::SetXMLValue("OWN_PRECEDENCE", "A", 0));
    QVERIFY(!QFile::exists(xmlPath()));
    QVERIFY(start::SetXMLValue("OWN_CHECK", "85", 1));

    // One element per line, each ending in "\r\n", in the order the keys were first set.
    const QByteArray golden = kDeclaration
        + "\r\n<OWN_CALL>K1ABC</OWN_CALL>\r\n<OWN_ARRL_SECTION>CT</OWN_ARRL_SECTION>\r\n<OWN_UTC>5</"
          "OWN_UTC>\r\n"
          "<OWN_PRECEDENCE>A</OWN_PRECEDENCE>\r\n<OWN_CHECK>85</OWN_CHECK>\r\n";
    QCOMPARE(readAll(xmlPath()), golden);

    // Loaded and saved unchanged, the bytes stay the same.
    start::resetFolders();
    // After resetFolders the text comes back from the disk, not from memory.
    QVERIFY(start::LoadXMLFile(xmlPath()));
    QVERIFY(start::SaveXMLFile(dir->filePath("again.xml")));
    QCOMPARE(readAll(dir->filePath("again.xml")), golden);
    // Saving under another name also makes that name the current file, so later saves go there.
    QCOMPARE(start::folders().XMLFile, dir->filePath("again.xml"));
}

void TestSharedPreferences::settingAKeyAgainReplacesItInPlace()
{
    start::LoadXMLFile(xmlPath());
    QVERIFY(start::SetXMLValue("OWN_CALL", "K1ABC", 0));
    QVERIFY(start::SetXMLValue("OWN_CHECK", "85", 0));
    // The key is upper-cased before the lookup, so "own_call" finds OWN_CALL and changes its value
    // where it stands instead of adding a third element.
    QVERIFY(start::SetXMLValue("own_call", "W1AW", 0));
    // A mixed-case key is written upper-cased, as OWN_ADDRESS_LINE1.
    QVERIFY(start::SetXMLValue("OWN_ADDRESS_Line1", "12 Main St", 0));
    // An empty value still gets an opening and a closing tag, not the short form.
    QVERIFY(start::SetXMLValue("OWN_CLUB_NAME", "", 1));
    QCOMPARE(readAll(xmlPath()),
        kDeclaration
            + "\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n<OWN_CHECK>85</OWN_CHECK>\r\n"
              "<OWN_ADDRESS_LINE1>12 Main St</OWN_ADDRESS_LINE1>\r\n<OWN_CLUB_NAME></OWN_CLUB_NAME>\r\n");
}

void TestSharedPreferences::handEditedFiles_data()
{
    // Each row gives the bytes found on disk and the bytes expected after OWN_CALL is set to W1AW
    // and saved.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    const QByteArray d = kDeclaration;

    // Keys are upper-cased but tags in the file are compared as they stand, so the lower-case
    // element stays and a new one is appended.
    QTest::newRow("a tag in lower case is another element")
        << d + "\r\n<own_call>K1ABC</own_call>\r\n"
        << d + "\r\n<own_call>K1ABC</own_call>\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n";
    QTest::newRow("other programs' elements stay")
        << d + "\r\n<OWN_NAME>Jo</OWN_NAME>\r\n<OWN_CALL>K1ABC</OWN_CALL>\r\n<OWN_EMAIL>a@b</OWN_EMAIL>\r\n"
        << d + "\r\n<OWN_NAME>Jo</OWN_NAME>\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n<OWN_EMAIL>a@b</OWN_EMAIL>\r\n";
    // A line end is added before the appended element so that it does not run on from the last
    // one.
    QTest::newRow("no line end after the last element keeps it whole")
        << d + "\r\n<OWN_NAME>Jo</OWN_NAME>"
        << d + "\r\n<OWN_NAME>Jo</OWN_NAME>\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n";
    // The value is replaced and the closing tag added on the same line; the next line is left
    // alone.
    QTest::newRow("an element never closed is mended on its own line")
        << d + "\r\n<OWN_CALL>K1ABC\r\n<OWN_CHECK>85</OWN_CHECK>\r\n"
        << d + "\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n<OWN_CHECK>85</OWN_CHECK>\r\n";
    QTest::newRow("an empty file gets the declaration")
        << QByteArray() << d + "\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n";
    // Line ends already in the file stay as they are; the one after the changed element becomes
    // "\r\n".
    QTest::newRow("bare line feeds") << d + "\n<OWN_CALL>K1ABC</OWN_CALL>\n"
                                     << d + "\n<OWN_CALL>W1AW</OWN_CALL>\r\n";

    // Only the element itself counts: the tag written in a comment or in
    // character data is text, and everything around the element stays.
    QTest::newRow("the tag in a comment before another element") << d
            + "\r\n<!-- <OWN_CALL> is kept by the logger -->\r\n<OWN_NAME>Jo</OWN_NAME>\r\n"
              "<OWN_CALL>K1ABC</OWN_CALL>\r\n"
                                                                 << d
            + "\r\n<!-- <OWN_CALL> is kept by the logger -->\r\n<OWN_NAME>Jo</OWN_NAME>\r\n"
              "<OWN_CALL>W1AW</OWN_CALL>\r\n";
    // A match inside a comment is not an element, so the new element is appended after the
    // comment.
    QTest::newRow("the element only in a comment")
        << d + "\r\n<!-- <OWN_CALL>K1ABC</OWN_CALL> -->\r\n"
        << d + "\r\n<!-- <OWN_CALL>K1ABC</OWN_CALL> -->\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n";
    QTest::newRow("the tag in character data")
        << d + "\r\n<NOTE><![CDATA[<OWN_CALL>]]></NOTE>\r\n<OWN_CALL>K1ABC</OWN_CALL>\r\n"
        << d + "\r\n<NOTE><![CDATA[<OWN_CALL>]]></NOTE>\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n";
    // Multi-byte characters and an entity before the element come out byte for byte unchanged.
    QTest::newRow("entities and text beyond ASCII before it")
        << d + "\r\n<OWN_NAME>Jos\xc3\xa9 &amp; Zo\xc3\xab \xf0\x9f\x93\xbb</OWN_NAME>\r\n<OWN_CALL>K1ABC</OWN_CALL>\r\n"
        << d + "\r\n<OWN_NAME>Jos\xc3\xa9 &amp; Zo\xc3\xab \xf0\x9f\x93\xbb</OWN_NAME>\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n";
    // Inside a root element the value is replaced in place, keeping the indentation and the root.
    QTest::newRow("a root element around the elements")
        << d + "\r\n<PREFS>\r\n  <OWN_CALL>K1ABC</OWN_CALL>\r\n</PREFS>\r\n"
        << d + "\r\n<PREFS>\r\n  <OWN_CALL>W1AW</OWN_CALL>\r\n</PREFS>\r\n";
    // A self-closing element is replaced by a full opening and closing pair.
    QTest::newRow("an empty element written short")
        << d + "\r\n<OWN_CALL/>\r\n<OWN_CHECK>85</OWN_CHECK>\r\n"
        << d + "\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n<OWN_CHECK>85</OWN_CHECK>\r\n";
}

void TestSharedPreferences::handEditedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    QVERIFY(writeAll(xmlPath(), file));
    QVERIFY(start::LoadXMLFile(xmlPath()));
    // The third argument of 1 saves at once, so the file can be read back directly.
    QVERIFY(start::SetXMLValue("OWN_CALL", "W1AW", 1));
    QCOMPARE(readAll(xmlPath()), saved);
}

void TestSharedPreferences::markupInValuesIsEscaped()
{
    start::LoadXMLFile(xmlPath());
    const QString club = "Smith & Sons <QRP> Club";
    // Holds a CRLF and text that already looks like an entity; both must come back exactly as
    // given.
    const QString odd = "two\r\nlines &amp; more";
    QVERIFY(start::SetXMLValue("OWN_CLUB_NAME", club, 0));
    QVERIFY(start::SetXMLValue("OWN_ADDRESS_LINE2", odd, 0));
    // Setting the club name again replaces its value, and this call saves both elements.
    QVERIFY(start::SetXMLValue("OWN_CLUB_NAME", club + "!", 1));

    const QByteArray file = readAll(xmlPath());
    QCOMPARE(file,
        kDeclaration
            + "\r\n<OWN_CLUB_NAME>Smith &amp; Sons &lt;QRP&gt; Club!</OWN_CLUB_NAME>\r\n"
              "<OWN_ADDRESS_LINE2>two&#13;&#10;lines &amp;amp; more</OWN_ADDRESS_LINE2>\r\n");
    // Besides the exact bytes, the file must also parse for other XML readers.
    QVERIFY(wellFormed(file));

    start::resetFolders();
    QVERIFY(start::LoadXMLFile(xmlPath()));
    // On reading back, the escapes are undone and a lower-case key finds its element.
    QCOMPARE(start::xmlValue("OWN_CLUB_NAME"), std::optional<QString>(club + "!"));
    QCOMPARE(start::xmlValue("own_address_line2"), std::optional<QString>(odd));
    // A key that is absent gives nullopt, not an empty string.
    QCOMPARE(start::xmlValue("OWN_CALL"), std::nullopt);
}

void TestSharedPreferences::textBeyondAsciiSurvivesARoundTrip()
{
    // A file from a program that wrote one byte per character is taken in.
    QVERIFY(writeAll(xmlPath(), kDeclaration + "\r\n<OWN_ADDRESS_NAME>Jos\xe9</OWN_ADDRESS_NAME>\r\n"));
    // The lone 0xE9 byte is not valid UTF-8, yet it loads as U+00E9, as the comparison expects.
    QVERIFY(start::LoadXMLFile(xmlPath()));
    QCOMPARE(start::xmlValue("OWN_ADDRESS_NAME"), std::optional<QString>(QString::fromUtf8("Jos\u00e9")));

    // Written as the declaration says, UTF-8, and read back the same.
    QVERIFY(start::SetXMLValue("OWN_ADDRESS_NAME", QString::fromUtf8("Zo\u00eb"), 1));
    // Saved as the two UTF-8 bytes of the character.
    QCOMPARE(readAll(xmlPath()), kDeclaration + "\r\n<OWN_ADDRESS_NAME>Zo\xc3\xab</OWN_ADDRESS_NAME>\r\n");
    start::resetFolders();
    QVERIFY(start::LoadXMLFile(xmlPath()));
    QCOMPARE(start::xmlValue("OWN_ADDRESS_NAME"), std::optional<QString>(QString::fromUtf8("Zo\u00eb")));
}

void TestSharedPreferences::failedWriteIsReported()
{
    // The folder does not exist, so any save to this path fails.
    start::LoadXMLFile(dir->filePath("no such folder/SharedUserPreferences.xml"));
    QVERIFY(!start::SetXMLValue("OWN_CHECK", "85", 1));
    // The value is kept in memory for the next save.
    QCOMPARE(start::xmlValue("OWN_CHECK"), std::optional<QString>("85"));
    // Saving to a writable path writes the value that was kept after the failed save.
    QVERIFY(start::SaveXMLFile(xmlPath()));
    QCOMPARE(readAll(xmlPath()), kDeclaration + "\r\n<OWN_CHECK>85</OWN_CHECK>\r\n");
}

QTEST_GUILESS_MAIN(TestSharedPreferences)
#include "tst_shared_preferences.moc"
