// "wave2.txt" read into the voice keyer's settings at start-up.

#include "keying/voice_keyer_settings.h"
#include "start/folders.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using keying::VoiceKeyerSettings;

namespace {

// The file as the voice keyer's Done writes it: thirteen lines, texts
// quoted, line 11 bare.
QByteArray waveFile(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& l : lines)
        out += l + "\r\n";
    return out;
}

QList<QByteArray> fullFile()
{
    return {"\"/home/op/cq.wav\"", "\"/home/op/exch.wav\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"",
        "\"/home/op/qrz.wav\"", "\"3\"", "1", "\"5\"", "\"&H278\""};
}

} // namespace

// Each test gets a fresh temporary directory that ProgDir points at, and the settings are reset,
// so a load sees only the wave2.txt written by that test.
class TestVoiceKeyerSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readsEveryItem();
    void stopsAtTheFirstUnusableItem_data();
    void stopsAtTheFirstUnusableItem();
    void wavePathsComeBackWhole_data();
    void wavePathsComeBackWhole();

private:
    void write(const QByteArray& bytes);
    std::unique_ptr<QTemporaryDir> dir;
};

void TestVoiceKeyerSettings::init()
{
    // The directory must exist before ProgDir is pointed at it, and the settings are reset
    // afterwards so values loaded by an earlier test cannot pass for values read now.
    dir = std::make_unique<QTemporaryDir>();
    start::resetFolders();
    start::folders().ProgDir = dir->path();
    keying::resetVoiceKeyerSettings();
}

void TestVoiceKeyerSettings::cleanup()
{
    // Resetting here leaves ProgDir no longer pointing at this test's temporary directory.
    start::resetFolders();
}

void TestVoiceKeyerSettings::write(const QByteArray& bytes)
{
    // wave2.txt is the only name the load reads, inside the folder set as ProgDir.
    QFile f(dir->filePath("wave2.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The repeat item "5" is held as the text "5" and as an interval of 5000, that is, seconds times
// 1000; the quoted empty items come back as empty strings.
void TestVoiceKeyerSettings::readsEveryItem()
{
    write(waveFile(fullFile()));
    keying::loadVoiceKeyerSettings();
    const VoiceKeyerSettings& s = keying::voiceKeyerSettings();
    QCOMPARE(s.Text[0], "/home/op/cq.wav");
    QCOMPARE(s.Text[1], "/home/op/exch.wav");
    QCOMPARE(s.Text[2], QString());
    QCOMPARE(s.Text[8], "/home/op/qrz.wav");
    QCOMPARE(s.Text10, "3");
    QCOMPARE(s.PttLine, 1);
    QCOMPARE(s.txtPHLoop, "5");
    QCOMPARE(s.tmrRepeatInterval, 5000);
    QCOMPARE(s.Text11, "&H278");
    QVERIFY(s.loaded);
}

void TestVoiceKeyerSettings::stopsAtTheFirstUnusableItem_data()
{
    // The "(none)" marker means nothing is written, so the load finds no file at all.
    QTest::addColumn<QByteArray>("file"); // "(none)" for no file at all
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("f1");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("loop");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("address");

    const QList<QByteArray> full = fullFile();
    // Replaces one item, counted from 1 as the file lines are, in an otherwise full file; with(11,
    // "2") changes only the bare line.
    auto with = [&](int item, const QByteArray& value) {
        QList<QByteArray> l = full;
        l[item - 1] = value;
        return waveFile(l);
    };
    // Design values: no files, port "0", RTS, no repeat, "&H378".
    QTest::newRow("no file: design values, window not loaded") << QByteArray("(none)") << false << ""
                                                               << "0" << 0 << "0" << 0 << "&H378";
    // A file with no items leaves loaded false, as a missing file does, while five items are
    // enough to set it.
    QTest::newRow("empty file") << QByteArray() << false << ""
                                << "0" << 0 << "0" << 0 << "&H378";
    QTest::newRow("five items") << waveFile(full.mid(0, 5)) << true << "/home/op/cq.wav"
                                << "0" << 0 << "0" << 0 << "&H378";
    // An out-of-range line number is not a stop: PttLine keeps 0 but items 12 and 13 are still
    // read, unlike the quoted "DTR" row, where the loop, interval and address all keep their
    // design values.
    QTest::newRow("line 11 out of range keeps RTS") << with(11, "5") << true << "/home/op/cq.wav"
                                                    << "3" << 0 << "5" << 5000 << "&H278";
    QTest::newRow("line 11 parallel") << with(11, "2") << true << "/home/op/cq.wav"
                                      << "3" << 2 << "5" << 5000 << "&H278";
    QTest::newRow("line 11 not a number stops") << with(11, "\"DTR\"") << true << "/home/op/cq.wav"
                                                << "3" << 0 << "0" << 0 << "&H378";
    // The repeat text is stored before its value is checked, so txtPHLoop holds "abc" while the
    // interval and address keep 0 and "&H378"; ".5" instead gives 0.5 × 1000 = 500.
    QTest::newRow("repeat not a number: text taken, then stop")
        << with(12, "\"abc\"") << true << "/home/op/cq.wav"
        << "3" << 1 << "abc" << 0 << "&H378";
    QTest::newRow("negative repeat stops") << with(12, "\"-2\"") << true << "/home/op/cq.wav"
                                           << "3" << 1 << "-2" << 0 << "&H378";
    QTest::newRow("half a second") << with(12, "\".5\"") << true << "/home/op/cq.wav"
                                   << "3" << 1 << ".5" << 500 << "&H278";
    // A control byte (a binary file saved over this one) ends the reading
    // as the end of the file does.
    QTest::newRow("a control byte in the port stops") << with(10, "\"3\x1b\"") << true << "/home/op/cq.wav"
                                                      << "0" << 0 << "0" << 0 << "&H378";
    // With only twelve items, everything up to the repeat is read, and the address alone keeps
    // "&H378".
    QTest::newRow("last item missing") << waveFile(full.mid(0, 12)) << true << "/home/op/cq.wav"
                                       << "3" << 1 << "5" << 5000 << "&H378";
}

void TestVoiceKeyerSettings::stopsAtTheFirstUnusableItem()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, loaded);
    QFETCH(QString, f1);
    QFETCH(QString, port);
    QFETCH(int, line);
    QFETCH(QString, loop);
    QFETCH(int, interval);
    QFETCH(QString, address);
    // Only the marker row skips writing; an empty QByteArray still writes an empty file.
    if (file != "(none)")
        write(file);
    keying::loadVoiceKeyerSettings();
    const VoiceKeyerSettings& s = keying::voiceKeyerSettings();
    QCOMPARE(s.loaded, loaded);
    QCOMPARE(s.Text[0], f1);
    QCOMPARE(s.Text10, port);
    QCOMPARE(s.PttLine, line);
    QCOMPARE(s.txtPHLoop, loop);
    QCOMPARE(s.tmrRepeatInterval, interval);
    QCOMPARE(s.Text11, address);
}

void TestVoiceKeyerSettings::wavePathsComeBackWhole_data()
{
    QTest::addColumn<QString>("path");
    // Both save and load are checked: the first column is the text kept in memory, and the second
    // is the raw bytes that item 1 must have on disk.
    QTest::addColumn<QByteArray>("line"); // the first line as the file keeps it
    QTest::newRow("plain") << "/home/op/cq.wav" << QByteArray("\"/home/op/cq.wav\"");
    QTest::newRow("Latin-1 stays single-byte, as the files always were")
        << QString::fromUtf8("/home/jos\xc3\xa9/cq.wav") << QByteArray("\"/home/jos\xe9/cq.wav\"");
    QTest::newRow("a Greek home folder is kept as UTF-8")
        << QString::fromUtf8("/home/\xce\xbd\xce\xaf\xce\xba\xce\xbf\xcf\x82/cq.wav")
        << QByteArray("\"/home/\xce\xbd\xce\xaf\xce\xba\xce\xbf\xcf\x82/cq.wav\"");
    // This path fits Latin-1, but its Latin-1 bytes would decode as UTF-8 "é", so it is written as
    // UTF-8 bytes, and reading it back gives the same string.
    QTest::newRow("Latin-1 that would read as UTF-8 is kept as UTF-8") << QString::fromUtf8(
        "/home/\xc3\x83\xc2\xa9/cq.wav") << QByteArray("\"/home/\xc3\x83\xc2\xa9/cq.wav\"");
}

void TestVoiceKeyerSettings::wavePathsComeBackWhole()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, line);
    VoiceKeyerSettings s;
    s.Text[0] = path;
    // The trailing space is added on the way in and must be gone on the way back, so Text[4] reads
    // back equal to path.
    s.Text[4] = path + " ";
    QVERIFY(keying::saveVoiceKeyerSettings(s));
    QFile f(dir->filePath("wave2.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Everything before the first CRLF is item 1, with its quotes.
    QCOMPARE(bytes.left(bytes.indexOf("\r\n")), line);

    keying::loadVoiceKeyerSettings();
    const VoiceKeyerSettings& read = keying::voiceKeyerSettings();
    QCOMPARE(read.Text[0], path);
    QCOMPARE(read.Text[4], path);
    QCOMPARE(read.Text[1], QString());
    // The fields the test never set come back as the design values.
    QCOMPARE(read.Text10, "0");
    QCOMPARE(read.Text11, "&H378");
}

QTEST_MAIN(TestVoiceKeyerSettings)
#include "tst_voice_keyer_settings.moc"
