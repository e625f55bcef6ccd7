// "nspref.txt": its 19 items byte for byte, and what a short or damaged file
// leaves at its defaults.

#include "log/preferences_file.h"
#include "log/records.h"
#include "start/folders.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The in-memory items in file form when nothing has been read: 19 lines, each ended by CRLF, with
// text items quoted. The tests compare with it byte for byte.
const QByteArray kDefaults
    = "\"\"\r\n0\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n0\r\n1\r\n0\r\n\"40\"\r\n0\r\n16711680\r\n192\r\n"
      "100\r\n0\r\n\"None\"\r\n0\r\n0\r\n0\r\n";

// Every item away from its default.
const QByteArrayList kFullFile {"\"K1ABC\"", "-7", "\"A\"", "\"85\"", "\"CT\"", "-3.5", "1", "3", "1",
    "\"160\"", "5400.25", "65280", "8421504", "85.5", "2", "\"Kenwood TS-2000\"", "1", "1", "1"};

// Every item, the last one included, ends with CRLF, so 19 items make the same bytes that SavePref
// writes.
QByteArray lines(const QByteArrayList& items)
{
    return items.join("\r\n") + "\r\n";
}

} // namespace

class TestPreferencesFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void everyItemSurvivesARoundTrip();
    void missingFileGivesTheDefaults();
    void readingStopsAtTheFirstUnusableItem_data();
    void readingStopsAtTheFirstUnusableItem();
    void formSizeIsKeptWithinItsRange_data();
    void formSizeIsKeptWithinItsRange();
    void neededSpotOptionsTickTheirMenuItems();
    void failedWriteIsReported();

private:
    void writePrefFile(const QByteArray& bytes);
    QByteArray prefFile() const;
    // A new directory is made for each test. The one it replaces is removed with its files when
    // the unique_ptr lets it go.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestPreferencesFile::init()
{
    dir = std::make_unique<QTemporaryDir>();
    // Records and folders are reset so that each test starts from the defaults, with "nspref.txt"
    // read from and written to the new directory.
    logbook::resetRecords();
    start::resetFolders();
    start::folders().ProgDir = dir->path();
}

void TestPreferencesFile::writePrefFile(const QByteArray& bytes)
{
    QFile f(dir->filePath("nspref.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The QFile closes when the function returns, so the bytes are on disk before LoadPref reads
    // them.
    f.write(bytes);
}

QByteArray TestPreferencesFile::prefFile() const
{
    QFile f(dir->filePath("nspref.txt"));
    // A missing or unreadable file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestPreferencesFile::everyItemSurvivesARoundTrip()
{
    auto& s = logbook::stationInfo();
    auto& p = logbook::preferences();
    // An empty own call is written as a pair of quotes, so the expected first line is changed to
    // match below.
    s.OwnCall = "";
    p.PrefItem2 = -7;
    s.OwnPrecedence = "A";
    s.OwnCheck = "85";
    s.OwnSection = "CT";
    s.UTCOffset = -3.5f;
    s.ContestMode = 1;
    logbook::entryState().TabOrder = 3;
    s.StationIDDone = 1;
    logbook::bandState().CurBand = "160";
    logbook::opTimeState().OpTimeSaved = 5400.25f;
    logbook::sectionTable().ColorWorked = 65280;
    logbook::sectionTable().ColorRemaining = 8421504;
    p.FormSize = 85.5f;
    p.VoiceNavLevel = 2;
    p.RigType = "Kenwood TS-2000";
    p.TaskbarOption = 1;
    p.ColorNeededSpots = 1;
    p.AudioAlertSpots = 1;
    QVERIFY(logbook::SavePref());

    QByteArrayList expected = kFullFile;
    expected[0] = "\"\"";
    QCOMPARE(prefFile(), lines(expected));

    // Records are reset before the load, so the values compared below come from the file and not
    // from memory.
    logbook::resetRecords();
    logbook::LoadPref();
    QCOMPARE(s.OwnCall, QString());
    QCOMPARE(p.PrefItem2, int16_t(-7));
    QCOMPARE(s.OwnPrecedence, QString("A"));
    QCOMPARE(s.OwnCheck, QString("85"));
    QCOMPARE(s.OwnSection, QString("CT"));
    QCOMPARE(s.UTCOffset, -3.5f);
    QCOMPARE(s.ContestMode, uint8_t(1));
    QCOMPARE(logbook::entryState().TabOrder, uint8_t(3));
    QCOMPARE(s.StationIDDone, uint8_t(1));
    QCOMPARE(logbook::bandState().CurBand, QString("160"));
    QCOMPARE(logbook::opTimeState().OpTimeSaved, 5400.25f);
    QCOMPARE(logbook::sectionTable().ColorWorked, 65280);
    QCOMPARE(logbook::sectionTable().ColorRemaining, 8421504);
    QCOMPARE(p.FormSize, 85.5f);
    QCOMPARE(p.VoiceNavLevel, uint8_t(2));
    QCOMPARE(p.RigType, QString("Kenwood TS-2000"));
    QCOMPARE(p.TaskbarOption, uint8_t(1));
    QCOMPARE(p.ColorNeededSpots, uint8_t(1));
    QCOMPARE(p.AudioAlertSpots, uint8_t(1));
}

void TestPreferencesFile::missingFileGivesTheDefaults()
{
    // A load of the full file first moves every item away from its default, so the second load has
    // to reset each one.
    writePrefFile(lines(kFullFile));
    logbook::LoadPref();
    QCOMPARE(logbook::preferencesFileBytes(), lines(kFullFile));

    QVERIFY(QFile::remove(dir->filePath("nspref.txt")));
    logbook::LoadPref();
    // Without a file, every item returns to its default.
    QCOMPARE(logbook::preferencesFileBytes(), kDefaults);
    // Loading does not create a missing file.
    QVERIFY(!QFile::exists(dir->filePath("nspref.txt")));
    // The two section colours differ, so that the grid shows what is worked.
    QVERIFY(logbook::sectionTable().ColorWorked != logbook::sectionTable().ColorRemaining);
}

void TestPreferencesFile::readingStopsAtTheFirstUnusableItem_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("firstDefault"); // items from here on keep their defaults

    // item counts from 1, so with(15, …) replaces kFullFile[14].
    auto with = [](int item, const QByteArray& value) {
        QByteArrayList items = kFullFile;
        items[item - 1] = value;
        return lines(items);
    };
    // 300 is beyond what an 8-bit item holds, so item 15 and all later items keep their defaults.
    QTest::newRow("8-bit item 15 reads 300") << with(15, "300") << 15;
    QTest::newRow("8-bit item below 0") << with(7, "-1") << 7;
    QTest::newRow("text where a number is due") << with(6, "\"abc\"") << 6;
    // 40000 is above the int16_t maximum of 32767.
    QTest::newRow("16-bit item out of range") << with(2, "40000") << 2;
    // 4294967296 is 2^32, one more than a 32-bit value can hold.
    QTest::newRow("colour beyond 32 bits") << with(12, "4294967296") << 12;
    // Bytes no key can type: the file is damaged there, as much as where a
    // number is not one.
    QTest::newRow("control bytes in the own call") << with(1, "\"W1\x01\x1b\x7f\"") << 1;
    QTest::newRow("a C1 control byte in the section") << with(5, "\"C\x90T\"") << 5;
    // The literal is split so that "60" is not read as further hex digits of \x00. The explicit
    // length 6 keeps the bytes after the NUL.
    QTest::newRow("a NUL in the band") << with(10,
        QByteArray("\"1\x00"
                   "60\"",
            6)) << 10;
    QTest::newRow("a tab in the rig type") << with(16, "\"Kenwood\tTS-2000\"") << 16;
    // Twelve items are read, and items 13 to 19 keep their defaults.
    QTest::newRow("short file") << lines(kFullFile.mid(0, 12)) << 13;
    // An empty file leaves all 19 items at their defaults.
    QTest::newRow("empty file") << QByteArray() << 1;
    // 20 means that no item is left at its default.
    QTest::newRow("all 19 items") << lines(kFullFile) << 20;
}

void TestPreferencesFile::readingStopsAtTheFirstUnusableItem()
{
    QFETCH(QByteArray, file);
    QFETCH(int, firstDefault);
    writePrefFile(file);
    logbook::LoadPref();

    // What the program now holds, item by item, in the file's own form.
    const QByteArrayList held = logbook::preferencesFileBytes().split('\n');
    const QByteArrayList defaults = kDefaults.split('\n');
    const QByteArrayList fromFile = lines(kFullFile).split('\n');
    for (int item = 1; item <= 19; ++item) {
        // The item that fails takes its default along with every item after it, so reading stops
        // there instead of skipping it.
        const QByteArray& want = item < firstDefault ? fromFile[item - 1] : defaults[item - 1];
        QVERIFY2(held[item - 1] == want,
            qPrintable(QString("item %1: %2").arg(item).arg(held[item - 1].trimmed())));
    }
}

void TestPreferencesFile::formSizeIsKeptWithinItsRange_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<float>("formSize");
    // Values below 30 are raised to 30, and values above 100 are lowered to 100. Values in
    // between, fractions included, are kept.
    QTest::newRow("too small") << QByteArray("5") << 30.0f;
    QTest::newRow("negative") << QByteArray("-80") << 30.0f;
    QTest::newRow("too large") << QByteArray("250") << 100.0f;
    QTest::newRow("a fraction within range") << QByteArray("75.5") << 75.5f;
}

void TestPreferencesFile::formSizeIsKeptWithinItsRange()
{
    QFETCH(QByteArray, stored);
    QFETCH(float, formSize);
    QByteArrayList items = kFullFile;
    // Index 13 is item 14, the form size.
    items[13] = stored;
    writePrefFile(lines(items));
    logbook::LoadPref();
    QCOMPARE(logbook::preferences().FormSize, formSize);
    // A value that is brought back into range does not stop the reading, unlike the failures
    // above.
    QCOMPARE(logbook::preferences().RigType, QString("Kenwood TS-2000")); // the items after it still read
}

void TestPreferencesFile::neededSpotOptionsTickTheirMenuItems()
{
    QObject window;
    // The actions are children of window under the names that LoadPref is given the window to look
    // up.
    auto* colour = new QAction(&window);
    colour->setObjectName("mnuDXSpotsColor");
    colour->setCheckable(true);
    auto* alert = new QAction(&window);
    alert->setObjectName("mnuAudioAlert");
    alert->setCheckable(true);

    QByteArrayList items = kFullFile;
    // Index 18 is item 19 and index 17 is item 18. The first load has item 18 at 1 and item 19 at
    // 0.
    items[18] = "0";
    writePrefFile(lines(items));
    logbook::LoadPref(&window);
    QVERIFY(colour->isChecked());
    QVERIFY(!alert->isChecked());

    items[17] = "0";
    items[18] = "1";
    // The colour item is unticked again before the second load, which has item 18 at 0.
    colour->setChecked(false);
    writePrefFile(lines(items));
    logbook::LoadPref(&window);
    QVERIFY(!colour->isChecked());
    QVERIFY(alert->isChecked());
}

void TestPreferencesFile::failedWriteIsReported()
{
    // The folder "gone" is never created, so "nspref.txt" cannot be written there and SavePref
    // reports false.
    start::folders().ProgDir = dir->filePath("gone");
    QVERIFY(!logbook::SavePref());
}

QTEST_MAIN(TestPreferencesFile)
#include "tst_preferences_file.moc"
