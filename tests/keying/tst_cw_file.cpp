// "cw.txt" and the settings store's CW values: read at start-up into the CW
// settings window of the real main window, written back by its save.

#include "keying/cw_file.h"
#include "keying/cw_keyer.h"
#include "keying/cw_settings.h"
#include "keying/cw_window.h"
#include "keying/keying_state.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "mainwin/startup.h"
#include "platform/seqfile.h"
#include "platform/settings_store.h"
#include "platform/timer.h"
#include "support/fakes.h"
#include "support/main_window_test.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

// The 18 lines of a file as the save writes them.
QByteArray cwFile(const QStringList& items)
{
    QByteArray out;
    // Every item ends in CR LF, the last one too, and toLatin1 gives one byte per character, so 18
    // items make 18 lines and tests can compare whole files byte for byte.
    for (const QString& item : items)
        out += item.toLatin1() + "\r\n";
    return out;
}

// Items in file order: messages 0 to 8 at items 0 to 8, the port at 9, the speed at 10, messages 9
// and 10 at items 11 and 12, the word space at 13, the keying type at 14, the address at 15, the
// display switch at 16 and the repeat at 17. Items 14 and 16 are unquoted numbers; all the others
// are quoted.
QStringList fullItems()
{
    return {"\"CQ SS $\"", "\"$ TU\"", "\"# A $ 85 CT\"", "\"NR # A\"", "\"?\"", "\"AGN\"", "\"TU\"",
        "\"QRZ\"", "\"VVV DE W1AW\"", "\"3\"", "\"25\"", "\"[ F10 ]\"", "\"!\"", "\"2\"", "2", "\"&H278\"",
        "0", "\"2.5\""};
}

} // namespace

// Each test runs against a shown main window in a fresh folder, with a fake settings store and
// fake timers made for that test alone; the keying state is process-wide, so it is reset before
// and after.
class TestCWFile : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startUpReadsTheFile();
    void roundTripByteForByte();
    void fileValuesReachTheSettings();
    void shortOrBadFiles_data();
    void shortOrBadFiles();
    void noFileLoadsNothing();
    void storeValues_data();
    void storeValues();
    void saveWritesTheStore();
    void aFailedSaveIsReported();
    void aQuoteNeverReachesTheFile();
    void aDamagedFileIsReadUpToItsControlBytes_data();
    void aDamagedFileIsReadUpToItsControlBytes();
    void eachFailedSaveNamesItsFile_data();
    void eachFailedSaveNamesItsFile();

private:
    // Null when nothing has made the CW window yet. Unlike childWindows().cwFrm(), which the tests
    // call to have the window made, this never creates it.
    keying::CWFrm* loadedCW() const
    {
        return qobject_cast<keying::CWFrm*>(form->childWindows().loaded("CWFrm"));
    }
    // Writes cw.txt into the test's folder and runs the load step directly, without the rest of
    // start-up.
    void load(const QByteArray& bytes)
    {
        fx->writeFile("cw.txt", bytes);
        keying::LoadCWFile(*form);
    }

    // Made in init after the folder and keying state are reset, and dropped in cleanup after the
    // windows close, in the reverse order.
    std::unique_ptr<testing::FakeSettingsStore> store;
    std::unique_ptr<testing::FakeTimers> timers;
};

void TestCWFile::init()
{
    // The folder and keying state are reset before the fakes and the window exist, so no cw.txt or
    // KeyingType left by an earlier test reaches this one.
    newFolder();
    keying::resetKeyingState();
    store = std::make_unique<testing::FakeSettingsStore>();
    timers = std::make_unique<testing::FakeTimers>();
    QVERIFY(showWindow());
}

void TestCWFile::cleanup()
{
    // Windows go first, while the fakes they were made with still exist; the keying state is reset
    // last, after everything that could set it is gone.
    closeAll();
    timers.reset();
    store.reset();
    keying::resetKeyingState();
}

void TestCWFile::startUpReadsTheFile()
{
    fx->writeFile("cw.txt", cwFile(fullItems()));
    // Takes the start-up sequence's own step rather than keying::LoadCWFile, so it checks that
    // start-up reaches the same window.
    form->startup().steps().LoadCWFile();
    QVERIFY(loadedCW());
    QCOMPARE(loadedCW()->settings().MessageText(0), QString("CQ SS $"));
}

void TestCWFile::roundTripByteForByte()
{
    const QByteArray bytes = cwFile(fullItems());
    load(bytes);
    QVERIFY(loadedCW());
    // With the loaded file removed, the bytes compared can only come from this save.
    QFile::remove(fx->path("cw.txt"));
    QVERIFY(keying::saveCWSettings(loadedCW()->settings()));
    QCOMPARE(fx->readFile("cw.txt"), bytes);
}

void TestCWFile::fileValuesReachTheSettings()
{
    load(cwFile(fullItems()));
    keying::CWFrm* w = loadedCW();
    QVERIFY(w);
    const keying::CWSettings& s = w->settings();
    // Message 9 comes from item 11 and message 10 from item 12, because the port and speed sit
    // between messages 8 and 9 in the file.
    QCOMPARE(s.MessageText(0), QString("CQ SS $"));
    QCOMPARE(s.MessageText(8), QString("VVV DE W1AW"));
    QCOMPARE(s.MessageText(9), QString("[ F10 ]"));
    QCOMPARE(s.MessageText(10), QString("!"));
    QCOMPARE(s.CWPort(), QString("3"));
    QCOMPARE(s.CWSpeed(), QString("25"));
    // The speed box shows the loaded value, and the repeat of 2.5 seconds becomes a 2500 ms
    // interval on a timer that loading leaves off.
    QCOMPARE(w->Text11->text(), QString("25"));
    QCOMPARE(s.WordSpace(), QString("2"));
    QCOMPARE(s.LPTAddress(), QString("&H278"));
    QVERIFY(!s.ShowRemaining());
    QCOMPARE(s.RepeatSeconds(), QString("2.5"));
    QCOMPARE(w->tmrRepeat->interval(), 2500);
    QVERIFY(!w->tmrRepeat->isEnabled());
    // Item 14 holds 2, which sets both the process-wide keying type and the window's option to
    // DTR.
    QCOMPARE(keying::cwSendState().KeyingType, keying::kKeyingDtr);
    QCOMPARE(s.keyingOption(), keying::kKeyingDtr);
    // Loading applies, it does not open: the port opens on the first
    // character or when the operator leaves the port box.
    QVERIFY(!w->keyer().Comm().isOpen());
    QCOMPARE(fx->prompts.records.size(), 0);
    QVERIFY(!w->isVisible());
}

void TestCWFile::shortOrBadFiles_data()
{
    // keyingType is the process-wide send state and option is what the window shows. In every row
    // where the load stops before item 17 or the type is 4, the option stays 0 even when the type
    // was set.
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("f9");
    QTest::addColumn<QString>("wordSpace");
    QTest::addColumn<int>("keyingType");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("repeat");

    QStringList emptyF9 = fullItems();
    // Index 8 is the ninth message.
    emptyF9[8] = "\"\"";
    QTest::newRow("an empty F9 gets the test message") << emptyF9 << "VVV DE "
                                                       << "2" << 2 << 2 << "&H278"
                                                       << "2.5";
    QStringList wide = fullItems();
    // Item 13 is the word space; -12 is clamped to -8.
    wide[13] = "\"-12\"";
    QTest::newRow("a word space below -8 becomes -8") << wide << "VVV DE W1AW"
                                                      << "-8" << 2 << 2 << "&H278"
                                                      << "2.5";
    // mid(0, 15) keeps items 0 to 14, so the type is read but the address and repeat keep their
    // defaults of &H378 and 0.
    QTest::newRow("15 items: the type is set, None stays shown") << fullItems().mid(0, 15) << "VVV DE W1AW"
                                                                 << "2" << 2 << 0 << "&H378"
                                                                 << "0";
    QStringList four = fullItems();
    four[14] = "4";
    QTest::newRow("a stored 4 is kept, None shown") << four << "VVV DE W1AW"
                                                    << "2" << 4 << 0 << "&H278"
                                                    << "2.5";
    QStringList tooHigh = fullItems();
    // A type of 300 stops the load at item 14, so the type stays 0 and the address keeps &H378.
    tooHigh[14] = "300";
    QTest::newRow("type 300 stops the load there") << tooHigh << "VVV DE W1AW"
                                                   << "2" << 0 << 0 << "&H378"
                                                   << "0";
    QStringList text = fullItems();
    text[14] = "\"DTR\"";
    QTest::newRow("a type that is no number stops it too") << text << "VVV DE W1AW"
                                                           << "2" << 0 << 0 << "&H378"
                                                           << "0";
    QStringList longRepeat = fullItems();
    // The address at item 15 is read as &H278 before the repeat of 70 stops the load, so the
    // repeat stays 0.
    longRepeat[17] = "\"70\"";
    QTest::newRow("a repeat no timer takes stops it, no option chosen") << longRepeat << "VVV DE W1AW"
                                                                        << "2" << 2 << 0 << "&H278"
                                                                        << "0";
    QStringList greyed = fullItems();
    greyed[16] = "3";
    QTest::newRow("a display switch of 3 stops it") << greyed << "VVV DE W1AW"
                                                    << "2" << 2 << 0 << "&H278"
                                                    << "0";
}

void TestCWFile::shortOrBadFiles()
{
    QFETCH(QStringList, items);
    QFETCH(QString, f9);
    QFETCH(QString, wordSpace);
    QFETCH(int, keyingType);
    QFETCH(int, option);
    QFETCH(QString, address);
    QFETCH(QString, repeat);
    load(cwFile(items));
    keying::CWFrm* w = loadedCW();
    QVERIFY(w);
    const keying::CWSettings& s = w->settings();
    QCOMPARE(s.MessageText(8), f9);
    QCOMPARE(s.WordSpace(), wordSpace);
    QCOMPARE(int(keying::cwSendState().KeyingType), keyingType);
    QCOMPARE(int(s.keyingOption()), option);
    QCOMPARE(s.LPTAddress(), address);
    QCOMPARE(s.RepeatSeconds(), repeat);
    QCOMPARE(fx->prompts.records.size(), 0);
}

// With no cw.txt there is no window, the keying type stays None, and no prompt is shown.
void TestCWFile::noFileLoadsNothing()
{
    keying::LoadCWFile(*form);
    QVERIFY(!loadedCW());
    QCOMPARE(keying::cwSendState().KeyingType, keying::kKeyingNone);
    QCOMPARE(fx->prompts.records.size(), 0);

    // Made later, the window shows the defaults.
    const keying::CWSettings& s = form->childWindows().cwFrm()->settings();
    for (int i = 0; i < keying::CWSettings::kMessages; ++i)
        QCOMPARE(s.MessageText(i), QString());
    QCOMPARE(s.CWPort(), QString("0"));
    QCOMPARE(s.CWSpeed(), QString("13"));
    QCOMPARE(s.WordSpace(), QString("0"));
    QCOMPARE(s.LPTAddress(), QString("&H378"));
    QVERIFY(s.ShowRemaining());
    QCOMPARE(s.RepeatSeconds(), QString("0"));
    QCOMPARE(s.keyingOption(), keying::kKeyingNone);
}

void TestCWFile::storeValues_data()
{
    // A row leaves a value out of the store by giving an empty string.
    QTest::addColumn<QString>("selection"); // empty: not stored
    QTest::addColumn<QString>("offset");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("loops");
    QTest::newRow("nothing stored: Timer, 0")
        << QString() << QString() << int(keying::TimingMode::Timer) << 0.0;
    // A stored count is read as a double: "1200000" gives 1200000.0.
    QTest::newRow("Sleep with a count") << "Sleep"
                                        << "1200000" << int(keying::TimingMode::Sleep) << 1200000.0;
    QTest::newRow("Loop with a count: not measured again")
        << "Loop"
        << "1080000" << int(keying::TimingMode::Loop) << 1080000.0;
    // The selection is compared case by case, so "sleep" falls back to Timer, but its count of 5
    // is still read.
    QTest::newRow("another spelling keeps Timer") << "sleep"
                                                  << "5" << int(keying::TimingMode::Timer) << 5.0;
    QTest::newRow("a count that is no number is 0") << "Timer"
                                                    << "many" << int(keying::TimingMode::Timer) << 0.0;
}

void TestCWFile::storeValues()
{
    QFETCH(QString, selection);
    QFETCH(QString, offset);
    QFETCH(int, mode);
    QFETCH(double, loops);
    const QString app = platform::kStoreApplication;
    const QString section = platform::kStoreSection;
    // The values must be in the store before cwFrm() first makes the window, because they are read
    // only then.
    if (!selection.isEmpty())
        store->setValue(app, section, "UserCWSelection", selection);
    if (!offset.isEmpty())
        store->setValue(app, section, "UserCWLoopOffset", offset);

    // Read as the window is made, the first time it is used.
    const keying::CWSettings& s = form->childWindows().cwFrm()->settings();
    QCOMPARE(int(s.timingMode()), mode);
    QCOMPARE(s.LoopsPer60ms(), loops);
    // The loop controls are enabled only in Loop mode.
    QCOMPARE(s.loopControlsEnabled(), mode == int(keying::TimingMode::Loop));
}

void TestCWFile::saveWritesTheStore()
{
    keying::CWSettings& s = form->childWindows().cwFrm()->settings();
    // Both values are written to the store as text: Loop as "Loop" and the count as "1333333".
    s.setLoopsPer60ms(1333333);
    s.selectTimingMode(keying::TimingMode::Loop);
    QVERIFY(keying::saveCWSettings(s));
    QCOMPARE(store->setting("UserCWSelection"), QString("Loop"));
    QCOMPARE(store->setting("UserCWLoopOffset"), QString("1333333"));
    // The defaults, as a fresh window holds them.
    QCOMPARE(fx->readFile("cw.txt"),
        cwFile({"\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"0\"", "\"13\"",
            "\"\"", "\"\"", "\"0\"", "0", "\"&H378\"", "1", "\"0\""}));
}

void TestCWFile::aFailedSaveIsReported()
{
    keying::CWSettings& s = form->childWindows().cwFrm()->settings();
    // The store refuses writes, so the save returns false, but cw.txt was already written and is
    // not removed.
    store->refuseWrites = true;
    QVERIFY(!keying::saveCWSettings(s));
    // The file went first and stays.
    QVERIFY(QFile::exists(fx->path("cw.txt")));
}

void TestCWFile::aQuoteNeverReachesTheFile()
{
    keying::CWFrm* w = form->childWindows().cwFrm();
    keying::CWSettings& s = w->settings();
    // The quotes and the CR LF inside the text are dropped on set, so the text becomes "TU OMQRZ"
    // and stays on one quoted line.
    s.setMessageText(0, "TU \"OM\"\r\nQRZ");
    s.setLPTAddress("&H\"378");
    QCOMPARE(s.MessageText(0), QString("TU OMQRZ"));
    QCOMPARE(s.LPTAddress(), QString("&H378"));
    // Pasted into a box bound to the settings, it is gone from the box too.
    w->Text11->setText("2\"5");
    QCOMPARE(s.CWSpeed(), QString("25"));
    QCOMPARE(w->Text11->text(), QString("25"));
    s.setRepeatSeconds("2.5");
    s.selectKeyingOption(keying::kKeyingDtr);
    QVERIFY(keying::saveCWSettings(s));

    // Every item after the message comes back at the next start.
    keying::resetKeyingState();
    // Reading the saved file back gives all kItems items, so the stripped message did not shift
    // any later item.
    const keying::CWFileItems items = keying::readCWFile(fx->readFile("cw.txt"));
    QCOMPARE(items.count, keying::CWFileItems::kItems);
    QCOMPARE(items.messages[0], QString("TU OMQRZ"));
    QCOMPARE(items.speed, QString("25"));
    QCOMPARE(items.keyingType, 2);
    QCOMPARE(items.repeatSeconds, QString("2.5"));
}

void TestCWFile::aDamagedFileIsReadUpToItsControlBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The read column counts the items before the first control byte: 2 when item 2 holds an
    // escape, 9 when item 9 holds a bell.
    QTest::addColumn<int>("read"); // the items read before the damage
    // A picture saved over the file: its first bytes are no text anyone typed.
    QTest::newRow("a binary file") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 19) << 0;
    QStringList escape = fullItems();
    escape[2] = "\"# A\x1b$ 85 CT\"";
    QTest::newRow("an escape in the third message") << cwFile(escape) << 2;
    QStringList port = fullItems();
    port[9] = "\"3\x07\"";
    QTest::newRow("a bell in the port") << cwFile(port) << 9;
}

void TestCWFile::aDamagedFileIsReadUpToItsControlBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, read);
    QCOMPARE(keying::readCWFile(bytes).count, read);
    load(bytes);
    QVERIFY(loadedCW());
    const keying::CWSettings& s = loadedCW()->settings();
    // None of the 11 messages may hold a control character, whether it was read before the damage
    // or left empty.
    for (int i = 0; i < 11; ++i)
        QVERIFY2(
            std::none_of(s.MessageText(i).cbegin(), s.MessageText(i).cend(), platform::isControlCharacter),
            qPrintable(QString::number(i)));
    // Message 0 holds its text only when at least one item came before the damage.
    QCOMPARE(s.MessageText(0), read > 0 ? QString("CQ SS $") : QString());
    // Done writes back what the window holds, and no byte of the damage.
    QVERIFY(keying::saveCWSettings(s));
    const QByteArray written = fx->readFile("cw.txt");
    // CR and LF are the only control bytes allowed, since every line ends with them.
    QVERIFY(std::none_of(written.cbegin(), written.cend(),
        [](char c) { return c != '\r' && c != '\n' && platform::isControlByte(c); }));
    QCOMPARE(keying::readCWFile(written).count, int(keying::CWFileItems::kItems));
}

void TestCWFile::eachFailedSaveNamesItsFile_data()
{
    // True puts a folder where the store's file goes; false puts one where cw.txt goes.
    QTest::addColumn<bool>("storeDamaged"); // else cw.txt cannot be written
    QTest::newRow("the settings store") << true;
    QTest::newRow("cw.txt") << false;
}

void TestCWFile::eachFailedSaveNamesItsFile()
{
    QFETCH(bool, storeDamaged);
    // The real store. A folder where a file should be: neither can be
    // written.
    platform::setSettingsStore(nullptr);
    const QString ini = platform::settingsStore().fileName(platform::kStoreApplication);
    QVERIFY(QDir().mkpath(storeDamaged ? ini : fx->path("cw.txt")));
    // Only the store's folder is removed afterwards; a cw.txt folder lies inside the test's own
    // folder.
    const auto mended = qScopeGuard([&] {
        if (storeDamaged)
            QDir(ini).removeRecursively();
    });
    keying::CWFrm* w = form->childWindows().cwFrm();
    fx->prompts.records.clear();
    // Clicking the save button should give exactly one prompt, which names the store by its full
    // path but cw.txt by its name alone.
    w->Command1_Click();
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].text,
        QString("The CW settings could not be saved to %1.  They stay in use until you exit.")
            .arg(storeDamaged ? ini : "cw.txt"));
    // The file that could be written was.
    QCOMPARE(QFileInfo(fx->path("cw.txt")).isFile(), storeDamaged);
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestCWFile)
#include "tst_cw_file.moc"
