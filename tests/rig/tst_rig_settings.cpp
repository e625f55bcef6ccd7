// The rig window's state: what choosing a rig type applies, and
// "RigCntrl.txt" written and read back in a real working folder, including
// files the operator edited by hand.

#include "log/records.h"
#include "mainwin/form1.h"
#include "mainwin/startup.h"
#include "rig/rig_settings_file.h"
#include "rig/rig_window_view.h"
#include "rig/rig_windows.h"
#include "start/folders.h"
#include "support/key_typing.h"
#include "support/modal_closer.h"
#include "support/modal_guard.h"
#include "support/pseudo_terminal.h"
#include "support/rig_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using rig::RigChangeFollowUp;
using rig::RigKind;
using rig::RigOptionGroup;
using rig::RigSession;
using rig::RigWindowView;

namespace {

// Ends every line, the last included, with CR LF, as the saved file has it. The round trip
// compares byte for byte, so this must match exactly.
QByteArray fileOf(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& l : lines)
        out += l + "\r\n";
    return out;
}

// A file as Done writes it for a Kenwood on port 2, 4800,N,8,2, power by
// DTR, polled every 500 ms, "Use Frequency" on, mode by frequency.
QList<QByteArray> kenwoodLines()
{
    return {"\"4800 \"", "\"N\"", "\"8\"", "\"2\"", "\"MD;\"", "\"FA;\"", "\"4800,N,8,2\"", "2", "\"D\"",
        "\"M\"", "\"Kenwood\"", "0", "1", "2"};
}

// The test relies on a kind's enum value being its row in List1.
int row(RigKind kind)
{
    return int(kind);
}

} // namespace

// These tests drive RigWindowView directly for the window's state. They use a real main window and
// fixture for start-up, prompts and what reaches a pseudo-terminal port.
class TestRigSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void choosingATypeAppliesItsPresets_data();
    void choosingATypeAppliesItsPresets();
    void onlyAnotherTypeIsANewRig();
    void loadingHoldsThePresetsOff();
    void optionClicks();
    void testTakesTheSelectedOptions();

    void roundTripByteForByte_data();
    void roundTripByteForByte();
    void saveBeforeAnyTestLoads();
    void loadStopsAtTheFirstUnusableItem_data();
    void loadStopsAtTheFirstUnusableItem();
    void unwritableFolderIsReported_data();
    void unwritableFolderIsReported();
    void loadedTypeShowsItsControls_data();
    void loadedTypeShowsItsControls();
    void pollCommandsThePollCannotSendAreRefused_data();
    void pollCommandsThePollCannotSendAreRefused();
    void refusalAfterATypeChangePutsItsPresetBack();
    void savedSettingsStartAsBefore_data();
    void savedSettingsStartAsBefore();
    void storedSettingThatCannotWorkIsToldAtStartUp_data();
    void storedSettingThatCannotWorkIsToldAtStartUp();

private:
    // The start-up of a main window whose preferences hold `type`, with
    // `file` as "RigCntrl.txt" ("(none)": no file): the rig window is
    // loaded and tested as the program starts. The rig window, or null.
    rig::RigControlfrm* startUp(testing::RigFixture& rf, const QByteArray& file, const QString& type);
    // Gives "(none)" when the file is missing, so a missing file cannot pass as an empty one.
    QByteArray readBack() const;
    void write(const QByteArray& bytes);
    // A new temporary folder for each test, used as the program folder, so RigCntrl.txt never
    // carries over between tests.
    std::unique_ptr<QTemporaryDir> dir;
    // The rig window comes up modally when the start-up's Test refuses a
    // setting: a test that did not expect it fails at once, naming it,
    // instead of waiting in the modal window until the runner's time is up.
    testing::ModalGuard modals;
};

void TestRigSettings::init()
{
    // The folder is replaced before ProgDir is pointed at it; resetFolders comes first so that no
    // other folder setting survives from the last test.
    dir = std::make_unique<QTemporaryDir>();
    start::resetFolders();
    start::folders().ProgDir = dir->path();
    logbook::resetRecords();
    // Armed last, after the records are reset, so any modal window a test brings up is caught.
    modals.arm();
}

void TestRigSettings::cleanup()
{
    // Disarmed before the reset, so nothing the reset triggers is taken for an unexpected modal
    // window.
    modals.disarm();
    start::resetFolders();
    logbook::resetRecords();
}

void TestRigSettings::write(const QByteArray& bytes)
{
    // Overwrites the file with the exact bytes. A failed QVERIFY here only returns from this
    // helper; the test itself goes on.
    QFile f(dir->filePath("RigCntrl.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray TestRigSettings::readBack() const
{
    QFile f(dir->filePath("RigCntrl.txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// Each row first chooses `before`, then `chosen`. `before` sets the serial options that types
// without presets of their own keep.
void TestRigSettings::choosingATypeAppliesItsPresets_data()
{
    QTest::addColumn<RigKind>("before");
    QTest::addColumn<RigKind>("chosen");
    QTest::addColumn<QString>("freqCmd");
    QTest::addColumn<QString>("modeCmd");
    QTest::addColumn<int>("convToHex");
    QTest::addColumn<bool>("hexShown");
    QTest::addColumn<bool>("label10");
    QTest::addColumn<QString>("serial"); // selected baud, parity, data, stop; "-" for none

    QTest::newRow("kenwood") << RigKind::None << RigKind::Kenwood << "FA;"
                             << "MD;" << 0 << false << false << "4800,N,8,2";
    QTest::newRow("kenwood 2: IF and no mode command") << RigKind::None << RigKind::Kenwood2 << "IF;"
                                                       << "" << 0 << false << false << "4800,N,8,2";
    // Icom's presets use address 64, turn on convert to hex, and show the address note Label10.
    QTest::newRow("icom shows the address note") << RigKind::Kenwood << RigKind::Icom << "FE FE 64 E0 03 FD"
                                                 << "FE FE 64 E0 04 FD" << 1 << false << true << "1200,N,8,1";
    QTest::newRow("icom 735 too") << RigKind::None << RigKind::Icom735 << "FE FE 64 E0 03 FD"
                                  << "FE FE 64 E0 04 FD" << 1 << false << true << "1200,N,8,1";
    // The Omni VI has the same frame form as the Icom, with address 04 in the third byte, and no
    // address note.
    QTest::newRow("omni vi address 04") << RigKind::None << RigKind::TenTecOmniVI << "FE FE 04 E0 03 FD"
                                        << "FE FE 04 E0 04 FD" << 1 << false << false << "1200,N,8,1";
    QTest::newRow("orion") << RigKind::None << RigKind::TenTecOrion << "?AF"
                           << "?RMM" << 0 << false << false << "56000,N,8,1";
    QTest::newRow("front panel") << RigKind::None << RigKind::TenTecFntPnl << "3F 41 0D"
                                 << "3F 4D 0D" << 1 << false << false << "56000,N,8,1";
    QTest::newRow("yaesu: no mode command") << RigKind::None << RigKind::Yaesu << "00 00 00 00 03"
                                            << "" << 1 << false << false << "4800,N,8,2";
    QTest::newRow("757 GX II") << RigKind::None << RigKind::Yaesu757GXII << "00 00 00 00 10"
                               << "" << 1 << false << false << "4800,N,8,2";
    QTest::newRow("1000 D") << RigKind::None << RigKind::Yaesu1000D << "00 00 00 02 10"
                            << "" << 1 << false << false << "4800,N,8,2";
    // Coming from Icom's one stop bit, the FTdx9000 keeps one, and its mode command is MD0;.
    QTest::newRow("ftdx9000 after icom keeps 1 stop bit") << RigKind::Icom << RigKind::YaesuFTdx9000 << "FA;"
                                                          << "MD0;" << 0 << false << false << "4800,N,8,1";
    // None sets no presets: the serial options stay as Kenwood left them, and both boxes are
    // emptied.
    QTest::newRow("none keeps the serial options") << RigKind::Kenwood << RigKind::None << ""
                                                   << "" << 0 << false << false << "4800,N,8,2";
    QTest::newRow("pegasus keeps them too") << RigKind::Icom << RigKind::TenTecPegasus << ""
                                            << "" << 0 << false << false << "1200,N,8,1";
    // Other shows the convert-to-hex box but leaves it unchecked; the serial options stay as Icom
    // left them.
    QTest::newRow("other shows convert to hex, unchecked") << RigKind::Icom << RigKind::Other << ""
                                                           << "" << 0 << true << false << "1200,N,8,1";
}

void TestRigSettings::choosingATypeAppliesItsPresets()
{
    QFETCH(RigKind, before);
    QFETCH(RigKind, chosen);
    QFETCH(QString, freqCmd);
    QFETCH(QString, modeCmd);
    QFETCH(int, convToHex);
    QFETCH(bool, hexShown);
    QFETCH(bool, label10);
    QFETCH(QString, serial);

    RigSession sRig;
    RigWindowView s(sRig);
    (void)s.List1_Click(row(before));
    // Choosing the kind already chosen gives EndTest; any other kind gives NewRig. A row whose
    // before and chosen are equal would take the EndTest branch.
    QCOMPARE(s.List1_Click(row(chosen)),
        before == chosen ? RigChangeFollowUp::EndTest : RigChangeFollowUp::NewRig);

    QCOMPARE(s.List1, row(chosen));
    // The preferences' RigType follows the kind's entry text in the rig table.
    QCOMPARE(logbook::preferences().RigType, QString(rig::rigType(chosen).text));
    QCOMPARE(s.txtFreq, freqCmd);
    QCOMPARE(s.rig().RigFreqCmd, freqCmd);
    QCOMPARE(s.txtMode, modeCmd);
    QCOMPARE(s.rig().RigModeCmd, modeCmd);
    QCOMPARE(s.chkConvToHex, convToHex);
    QCOMPARE(s.ChkConvHex, convToHex); // the readout follows "Convert to Hex"
    QCOMPARE(s.chkConvToHexVisible, hexShown);
    QCOMPARE(s.Label10Visible, label10);
    // Maps a selected index to its option's value, or to "-" when none is selected, so the four
    // groups join into a text such as "4800,N,8,2".
    auto value
        = [](const auto& options, int i) { return i < 0 ? QString("-") : QString(options[size_t(i)].value); };
    QCOMPARE(QStringList({value(rig::kBaudOptions, s.fraBaud), value(rig::kParityOptions, s.fraParity),
                             value(rig::kDataOptions, s.fraData), value(rig::kStopOptions, s.fraStop)})
                 .join(','),
        serial);
}

// Both changes to a different kind are a new rig, including the change to None.
void TestRigSettings::onlyAnotherTypeIsANewRig()
{
    // Choosing the rig in use again only stops polling; another rig is a
    // new rig, whose window drops what was read from the one before.
    RigSession sRig;
    RigWindowView s(sRig);
    (void)s.List1_Click(row(RigKind::Kenwood));
    QCOMPARE(s.List1_Click(row(RigKind::Kenwood)), RigChangeFollowUp::EndTest);
    QCOMPARE(s.List1_Click(row(RigKind::Icom)), RigChangeFollowUp::NewRig);
    QCOMPARE(s.List1_Click(row(RigKind::None)), RigChangeFollowUp::NewRig);
}

void TestRigSettings::loadingHoldsThePresetsOff()
{
    RigSession sRig;
    RigWindowView s(sRig);
    s.setTxtFreq("FB;");
    // While RigLoading is nonzero, choosing a row only selects it: the boxes, the presets and the
    // preferences' type stay as they were, and the follow-up is Nothing.
    s.RigLoading = 1;
    QCOMPARE(s.List1_Click(row(RigKind::Icom)), RigChangeFollowUp::Nothing);
    QCOMPARE(s.List1, row(RigKind::Icom));
    QCOMPARE(s.txtFreq, QString("FB;"));
    // "None" is the type the reset records start with; the click did not change it.
    QCOMPARE(logbook::preferences().RigType, QString("None"));
}

void TestRigSettings::optionClicks()
{
    RigSession sRig;
    RigWindowView s(sRig);
    s.rig().RigMode = "CW";
    // Changing the baud or the port stops polling (EndTest) but keeps the mode readout.
    QCOMPARE(s.selectOption(RigOptionGroup::Baud, 1), RigChangeFollowUp::EndTest);
    QCOMPARE(s.selectOption(RigOptionGroup::Port, 9), RigChangeFollowUp::EndTest);
    QCOMPARE(s.rig().RigMode, QString("CW"));
    // Changing mode-by resets the readout: RigMode is emptied, and Frame1 takes the new index.
    QCOMPARE(s.selectOption(RigOptionGroup::ModeBy, 1), RigChangeFollowUp::ModeReadoutReset);
    QCOMPARE(s.rig().RigMode, QString());
    QCOMPARE(s.Frame1, 1);
    // An index the group does not have selects nothing.
    QCOMPARE(s.selectOption(RigOptionGroup::Port, 10), RigChangeFollowUp::Nothing);
    QCOMPARE(s.optComm, 9);
}

void TestRigSettings::testTakesTheSelectedOptions()
{
    RigSession sRig;
    RigWindowView s(sRig);
    (void)s.selectOption(RigOptionGroup::Port, 2);
    (void)s.selectOption(RigOptionGroup::Baud, 3);
    (void)s.selectOption(RigOptionGroup::Parity, 2);
    (void)s.selectOption(RigOptionGroup::Data, 0);
    (void)s.selectOption(RigOptionGroup::Stop, 1);
    (void)s.selectOption(RigOptionGroup::Power, 1);
    (void)s.selectOption(RigOptionGroup::Poll, 3);
    // Copies the selected options into the session. Traced: port index 2 gives RigPort 3, baud
    // index 3 gives "9600 " with its blank, parity 2 gives E, data 0 gives 7, and stop 1 gives 2.
    // The comm settings become "9600,E,7,2", without the blank.
    s.takeSerialOptions();
    QCOMPARE(s.rig().RigPort, 3);
    QCOMPARE(s.rig().RigBaud, QString("9600 "));
    QCOMPARE(s.rig().RigCommSettings, QString("9600,E,7,2"));
    QCOMPARE(s.rig().RigPower, QString("R"));
    QCOMPARE(s.rig().RigPollRate, QString("R"));

    // A group with nothing selected leaves its field.
    s.fraBaud = -1;
    s.fraPoll = -1;
    (void)s.selectOption(RigOptionGroup::Parity, 1);
    s.takeSerialOptions();
    QCOMPARE(s.rig().RigCommSettings, QString("9600,N,7,2"));
    QCOMPARE(s.rig().RigPollRate, QString("R"));
}

void TestRigSettings::roundTripByteForByte_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("rigType");
    QTest::addColumn<int>("port");

    QTest::newRow("kenwood") << fileOf(kenwoodLines()) << "Kenwood" << 2;
    // Icom saved with both commands in hex, port 10, poll rate F, and mode by rig.
    QTest::newRow("icom with hex, mode by rig")
        << fileOf({"\"1200 \"", "\"N\"", "\"8\"", "\"1\"", "\"FE FE 5E E0 04 FD\"", "\"FE FE 5E E0 03 FD\"",
               "\"1200,N,8,1\"", "10", "\"N\"", "\"F\"", "\"Icom\"", "1", "1", "1"})
        << "Icom" << 10;
    // The baud has no trailing blank, the mode command is empty, and the frequency command keeps
    // its inner blanks. All must come back unchanged.
    QTest::newRow("other, blank commands kept, don't use") << fileOf({"\"56000\"", "\"E\"", "\"7\"", "\"1\"",
        "\"\"", "\" ID; \"", "\"56000,E,7,1\"", "5", "\"R\"", "\"R\"", "\"Other\"", "0", "0", "3"})
                                                           << "Other" << 5;
}

void TestRigSettings::roundTripByteForByte()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, rigType);
    QFETCH(int, port);

    write(file);
    RigSession sRig;
    RigWindowView s(sRig);
    QVERIFY(rig::LoadRigSettings(s));
    QCOMPARE(logbook::preferences().RigType, rigType);
    // The window's port index is one less than the saved port: port 2 is index 1.
    QCOMPARE(s.optComm, port - 1);
    QCOMPARE(s.RigLoading, 0);
    // Removed before saving, so the comparison cannot pass on the old file if the save wrote
    // nothing.
    QVERIFY(QFile::remove(dir->filePath("RigCntrl.txt")));
    QVERIFY(rig::SaveRigSettings(s.rig()));
    QCOMPARE(readBack(), file);
}

void TestRigSettings::saveBeforeAnyTestLoads()
{
    // The main window read "Kenwood" from its preferences; the operator opens
    // the rig window and presses Done at once.
    logbook::preferences().RigType = "Kenwood";
    // A default session is written as it stands: 56000,N,8,1, port 1, power N, poll M, empty
    // commands, plus the type from the preferences.
    QVERIFY(rig::SaveRigSettings(RigSession()));
    QCOMPARE(readBack(),
        fileOf({"\"56000\"", "\"N\"", "\"8\"", "\"1\"", "\"\"", "\"\"", "\"56000,N,8,1\"", "1", "\"N\"",
            "\"M\"", "\"Kenwood\"", "0", "1", "1"}));

    RigSession loadedRig;
    RigWindowView loaded(loadedRig);
    QVERIFY(rig::LoadRigSettings(loaded));
    // Reading it back selects port index 0, baud option 8 for 56000, and poll option 1.
    QCOMPARE(loaded.optComm, 0);
    QCOMPARE(loaded.fraBaud, 8);
    QCOMPARE(loaded.fraPoll, 1);
    QCOMPARE(loaded.List1, row(RigKind::Kenwood));
}

void TestRigSettings::loadStopsAtTheFirstUnusableItem_data()
{
    // whole is LoadRigSettings' result. A nonempty txtFreq shows that the read reached the boxes;
    // list1, the option indexes and Frame1 show which controls were set.
    QTest::addColumn<QByteArray>("file"); // "(none)": no file at all
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("rigType");
    QTest::addColumn<QString>("commSettings");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("txtFreq"); // the controls were reached
    QTest::addColumn<int>("list1");
    QTest::addColumn<int>("optComm");
    QTest::addColumn<int>("fraBaud");
    QTest::addColumn<int>("fraStop");
    QTest::addColumn<int>("Frame1");

    // Replaces one line, counted from 1 as in the file.
    auto with = [](int line, const QByteArray& value) {
        QList<QByteArray> l = kenwoodLines();
        l[line - 1] = value;
        return fileOf(l);
    };
    const int kenwood = row(RigKind::Kenwood);

    QTest::newRow("the whole file") << fileOf(kenwoodLines()) << true << "Kenwood"
                                    << "4800,N,8,2"
                                    << "D"
                                    << "FA;" << kenwood << 1 << 2 << 1 << 1;
    // Without a file, everything keeps the window's design values and the load reports false.
    QTest::newRow("no file: as designed") << QByteArray("(none)") << false << "None"
                                          << "56000,N,8,1"
                                          << "N"
                                          << "" << -1 << 0 << 8 << 0 << 0;
    // No port option stands for it: none is selected, so that no other
    // port is taken for it, and the other groups show what was saved.
    QTest::newRow("port 0: no port, the rest as saved") << with(8, "0") << false << "Kenwood"
                                                        << "4800,N,8,2"
                                                        << "D"
                                                        << "FA;" << kenwood << -1 << 2 << 1 << 1;
    QTest::newRow("port 11 likewise") << with(8, "11") << false << "Kenwood"
                                      << "4800,N,8,2"
                                      << "D"
                                      << "FA;" << kenwood << -1 << 2 << 1 << 1;
    QTest::newRow("port x: read stops, no control touched") << with(8, "\"x\"") << false << "None"
                                                            << "4800,N,8,2"
                                                            << "N"
                                                            << "" << -1 << 0 << 8 << 0 << 0;
    // The port is kept in one byte, so 300 stops the read just as text does.
    QTest::newRow("port 300 is no byte") << with(8, "300") << false << "None"
                                         << "4800,N,8,2"
                                         << "N"
                                         << "" << -1 << 0 << 8 << 0 << 0;
    // A convert-to-hex value of 2 stops the read after the type and power are taken but before any
    // box or option is set.
    QTest::newRow("convert to hex 2 stops before the boxes") << with(12, "2") << false << "Kenwood"
                                                             << "4800,N,8,2"
                                                             << "D"
                                                             << "" << -1 << 0 << 8 << 0 << 0;
    QTest::newRow("a control byte in the rig type stops the read")
        << with(11, "\"Ken\x1bwood\"") << false << "None"
        << "4800,N,8,2"
        << "D"
        << "" << -1 << 0 << 8 << 0 << 0;
    QTest::newRow("mode by 0 keeps Rig") << with(14, "0") << true << "Kenwood"
                                         << "4800,N,8,2"
                                         << "D"
                                         << "FA;" << kenwood << 1 << 2 << 1 << 0;
    // "9600" without its blank still selects baud option 3, the same option "9600 " does.
    QTest::newRow("9600 without its blank") << with(1, "\"9600\"") << true << "Kenwood"
                                            << "4800,N,8,2"
                                            << "D"
                                            << "FA;" << kenwood << 1 << 3 << 1 << 1;
    // An unknown baud leaves no baud option selected, but the load still counts as whole.
    QTest::newRow("an unknown baud selects none") << with(1, "\"1234 \"") << true << "Kenwood"
                                                  << "4800,N,8,2"
                                                  << "D"
                                                  << "FA;" << kenwood << 1 << -1 << 1 << 1;
    QTest::newRow("file cut after line 10") << fileOf(kenwoodLines().mid(0, 10)) << false << "None"
                                            << "4800,N,8,2"
                                            << "D"
                                            << "" << -1 << 0 << 8 << 0 << 0;
    // The text would run on into the next lines: the read stops there.
    QTest::newRow("unclosed quote stops the read") << with(5, "\"MD;") << false << "None"
                                                   << "56000,N,8,1"
                                                   << "N"
                                                   << "" << -1 << 0 << 8 << 0 << 0;
    // A type with no entry is still stored in the preferences; no row is selected, and the saved
    // commands stand.
    QTest::newRow("a type no entry has") << with(11, "\"Kenwood 9\"") << true << "Kenwood 9"
                                         << "4800,N,8,2"
                                         << "D"
                                         << "FA;" << -1 << 1 << 2 << 1 << 1;
    // A very long command is read whole into the box.
    QTest::newRow("a command of 100000 characters")
        << with(6, "\"" + QByteArray(100000, 'F') + "\"") << true << "Kenwood"
        << "4800,N,8,2"
        << "D" << QString(100000, 'F') << kenwood << 1 << 2 << 1 << 1;
}

void TestRigSettings::loadStopsAtTheFirstUnusableItem()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, whole);
    QFETCH(QString, rigType);
    QFETCH(QString, commSettings);
    QFETCH(QString, power);
    QFETCH(QString, txtFreq);
    QFETCH(int, list1);
    QFETCH(int, optComm);
    QFETCH(int, fraBaud);
    QFETCH(int, fraStop);
    QFETCH(int, Frame1);

    if (file != "(none)")
        write(file);
    RigSession sRig;
    RigWindowView s(sRig);
    QCOMPARE(rig::LoadRigSettings(s), whole);
    // However the read ends, RigLoading is back to 0, so later list clicks apply presets again.
    QCOMPARE(s.RigLoading, 0);
    QCOMPARE(logbook::preferences().RigType, rigType);
    QCOMPARE(s.rig().RigCommSettings, commSettings);
    QCOMPARE(s.rig().RigPower, power);
    QCOMPARE(s.txtFreq, txtFreq);
    QCOMPARE(s.List1, list1);
    QCOMPARE(s.optComm, optComm);
    QCOMPARE(s.fraBaud, fraBaud);
    QCOMPARE(s.fraStop, fraStop);
    QCOMPARE(s.Frame1, Frame1);
}

void TestRigSettings::unwritableFolderIsReported_data()
{
    QTest::addColumn<bool>("folderMissing");
    QTest::addColumn<QString>("prompt");

    // Without the folder the preferences fail first, and Done stops there.
    QTest::newRow("no folder") << true << "The rig type could not be saved in \"nspref.txt\".";
    QTest::newRow("rig file blocked by a folder")
        << false << "The rig settings could not be saved in \"RigCntrl.txt\".";
}

void TestRigSettings::unwritableFolderIsReported()
{
    QFETCH(bool, folderMissing);
    QFETCH(QString, prompt);

    // A folder that does not exist; a direct save into it fails.
    start::folders().ProgDir = dir->filePath("missing");
    QVERIFY(!rig::SaveRigSettings(RigSession()));

    // Done in the rig window says so, and stays up for another try.
    testing::RigFixture rf;
    rig::RigControlfrm* w = rf.startPolling("None");
    QVERIFY(w);
    w->show();
    // Either the program folder is missing, so the preferences file fails first, or a folder named
    // RigCntrl.txt stands where the file would be written.
    if (folderMissing)
        start::folders().ProgDir = rf.fx->path("missing");
    else
        QVERIFY(QDir(rf.fx->dir.path()).mkdir("RigCntrl.txt"));
    // Cleared so that only Done's prompt is counted.
    rf.fx->prompts.records.clear();
    // One prompt, titled "Unable to write file.", and the window stays visible for another try.
    w->findChild<QPushButton*>("cmdDone")->click();
    QCOMPARE(rf.fx->prompts.messageTexts(), QStringList {prompt});
    QCOMPARE(rf.fx->prompts.records[0].title, QString("Unable to write file."));
    QVERIFY(w->isVisible());
}

void TestRigSettings::loadedTypeShowsItsControls_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("label10");
    QTest::addColumn<bool>("hexShown");

    // Loaded from a file, only Icom shows the address note; Icom 735 does not, although choosing
    // it from the list does.
    QTest::newRow("icom shows the address note") << QByteArray("Icom") << true << false;
    QTest::newRow("icom 735 does not after a restart") << QByteArray("Icom 735") << false << false;
    QTest::newRow("other shows convert to hex") << QByteArray("Other") << false << true;
}

void TestRigSettings::loadedTypeShowsItsControls()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, label10);
    QFETCH(bool, hexShown);

    QList<QByteArray> lines = kenwoodLines();
    lines[10] = '"' + type + '"';
    lines[11] = "1";
    write(fileOf(lines));
    RigSession sRig;
    RigWindowView s(sRig);
    QVERIFY(rig::LoadRigSettings(s));
    // rigKindOf must know every type in this table; the dereference relies on it.
    QCOMPARE(s.List1, int(*rig::rigKindOf(QString::fromLatin1(type))));
    QCOMPARE(s.Label10Visible, label10);
    QCOMPARE(s.chkConvToHexVisible, hexShown);
    QCOMPARE(s.ChkConvHex, 1);
    // The saved commands stand: the list's presets were held off.
    QCOMPARE(s.txtFreq, QString("FA;"));
    QCOMPARE(s.txtMode, QString("MD;"));
}

void TestRigSettings::pollCommandsThePollCannotSendAreRefused_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button"); // Test or Done
    QTest::addColumn<QString>("refusal"); // empty: the command is taken
    QTest::addColumn<QByteArray>("sent"); // taken: what reaches the rig's port
    QTest::addColumn<QByteArray>("unsent"); // taken: what never does
    const QString icomFreq = "String to read frequency must be six hexadecimal pairs separated by blanks, "
                             "such as FE FE 64 E0 03 FD.";
    const QString icomMode
        = "String to read mode must be six hexadecimal pairs separated by blanks, such as FE FE 64 E0 04 FD.";
    const QString yaesuFreq = "String to read frequency must be five hexadecimal pairs separated by blanks, "
                              "such as 00 00 00 00 03.";
    const QString otherFreq
        = "String to read frequency must be hexadecimal pairs separated by blanks, such as 46 41 3B.";
    const QString textFreq
        = "String to read frequency must be a command of at least two characters, such as FA;.";
    const QByteArray none;
    // For a refused command nothing reaches the port, so both byte columns are empty.
    const auto refused = [&](const char* name, const char* type, const char* box, const QString& typed,
                             const char* button, const QString& refusal) {
        QTest::newRow(name) << type << box << typed << button << refusal << none << none;
    };
    refused(
        "icom: a letter that is no hex digit", "Icom", "txtFreq", "FE FE 6Z E0 03 FD", "Command1", icomFreq);
    refused("icom: the mode command", "Icom", "txtMode", "FE FE 64 E0 0G FD", "Command1", icomMode);
    // Unspaced pairs are refused: the spaced reader would take "FEFE" as FE 0E, so polling with
    // the text as typed could never send the intended frame.
    refused("icom: pairs without blanks", "Icom", "txtFreq", "FEFE64E003FD", "Command1", icomFreq);
    refused("icom: pairs without blanks, by Done", "Icom", "txtFreq", "FEFE64E003FD", "cmdDone", icomFreq);
    refused("icom: no pairs at all", "Icom", "txtFreq", "GG HH", "Command1", icomFreq);
    // The spaced reader would accept the lone F as 0F, but the window asks for six whole pairs, so
    // this is refused.
    refused("icom: a lone last digit", "Icom", "txtFreq", "FE FE 64 E0 03 F", "Command1", icomFreq);
    refused("yaesu: the frequency command", "Yaesu", "txtFreq", "00 00 00 00 0X", "Command1", yaesuFreq);
    // Five spaced pairs take 14 characters; 13 leave the last pair short.
    refused("yaesu: 13 characters", "Yaesu", "txtFreq", "00 00 00 00 0", "cmdDone", yaesuFreq);
    // With convert to hex checked, a text of words is no hex and is refused.
    refused("other in hex: words", "Other", "txtFreq", "READ FREQ", "Command1", otherFreq);
    // A text command needs at least two characters.
    refused("ftdx9000: one character", "Yaesu FTdx9000", "txtFreq", "F", "Command1", textFreq);

    // An empty box is no command: that poll is not sent, and the other is
    // in its own turns.
    QTest::newRow("icom: an empty mode box, by Done")
        << "Icom"
        << "txtMode"
        << ""
        << "cmdDone" << QString() << QByteArray::fromHex("FEFE64E003FD")
        << QByteArray::fromHex("FEFE64E004FD");
    // With the frequency box emptied, only the mode poll is sent in its turns.
    QTest::newRow("icom: an empty frequency box, by Test")
        << "Icom"
        << "txtFreq"
        << ""
        << "Command1" << QString() << QByteArray::fromHex("FEFE64E004FD")
        << QByteArray::fromHex("FEFE64E003FD");
    // The FTdx9000 without a mode command sends FA; and never MD0;.
    QTest::newRow("ftdx9000: an empty mode box, by Test")
        << "Yaesu FTdx9000"
        << "txtMode"
        << ""
        << "Command1" << QString() << QByteArray("FA;") << QByteArray("MD0;");
    // Any address in the third byte is taken and sent as typed.
    QTest::newRow("icom at another address")
        << "Icom"
        << "txtFreq"
        << "FE FE 58 E0 03 FD"
        << "Command1" << QString() << QByteArray::fromHex("FEFE58E003FD") << none;
    // Lower-case hex is taken and sent as the same bytes as upper case.
    QTest::newRow("icom in lower case, by Done")
        << "Icom"
        << "txtFreq"
        << "fe fe 58 e0 03 fd"
        << "cmdDone" << QString() << QByteArray::fromHex("FEFE58E003FD") << none;
    // A Kenwood text command goes out as it stands, followed in the same reach by the mode command
    // MD;.
    QTest::newRow("kenwood: a text command is sent as it stands")
        << "Kenwood"
        << "txtFreq"
        << "ZZ;"
        << "Command1" << QString() << QByteArray("ZZ;MD;") << none;
    // Kenwood 2 has no mode command, so its empty mode box is no refusal.
    QTest::newRow("kenwood 2: no mode command") << "Kenwood 2"
                                                << "txtMode"
                                                << ""
                                                << "Command1" << QString() << QByteArray("IF;") << none;
    // The Yaesus polled for their frequency alone never read the mode box.
    QTest::newRow("yaesu: text in its unused mode box")
        << "Yaesu"
        << "txtMode"
        << "MD;"
        << "Command1" << QString() << QByteArray::fromHex("0000000003") << QByteArray("MD;");
}

void TestRigSettings::pollCommandsThePollCannotSendAreRefused()
{
    QFETCH(QString, type);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, refusal);
    testing::PseudoTerminal port;
    port.becomePort(5);
    testing::RigFixture rf;
    rig::RigControlfrm* w = rf.startPolling(type);
    QVERIFY(w);
    // Other starts with no commands. Checking convert to hex and giving it a valid hex command
    // makes the earlier command one the refusal can put back.
    if (type == "Other") {
        w->findChild<QCheckBox*>("chkConvToHex")->setChecked(true);
        w->findChild<QLineEdit*>("txtFreq")->setText("FE FE 64 E0 03 FD");
    }
    // As Done saved them last.
    w->cmdDone_Click();
    const QByteArray saved = rf.fx->readFile("RigCntrl.txt");
    QVERIFY(!saved.isEmpty());
    w->show();
    w->activateWindow();
    // Keys are typed to the active window, so the test waits until the rig window has the
    // keyboard.
    QVERIFY(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
    auto* edit = w->findChild<QLineEdit*>(box);
    const QString earlier = edit->text();

    // Clicking into the box stops polling; Test starts it again.
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QVERIFY(!w->polling());
    // Discards what earlier polls sent, so later reads hold only what follows the button.
    port.readAvailable();
    edit->selectAll();
    // For an empty row the selected text is erased with the key string given instead; the next
    // line checks that the box is empty.
    testing::typeKeys(w->windowHandle(), typed.isEmpty() ? QString("{BS}") : typed);
    QCOMPARE(edit->text(), typed);
    QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);

    QCOMPARE(rf.fx->prompts.messageTexts(), refusal.isEmpty() ? QStringList {} : QStringList {refusal});
    if (refusal.isEmpty()) {
        // The poll sends what was typed, as it was typed: two send ticks
        // after Test's own, so that a type that alternates its polls has
        // had both turns.
        QVERIFY(w->polling());
        for (int i = 0; i < 4; ++i)
            QVERIFY(rf.tick());
        const QByteArray reached = port.readAvailable();
        QFETCH(QByteArray, sent);
        QVERIFY2(reached.contains(sent), reached.toHex(' ').constData());
        QFETCH(QByteArray, unsent);
        QVERIFY(unsent.isEmpty() || !reached.contains(unsent));
        // Test leaves the window open; Done closes it and saves.
        if (button == "Command1")
            QTest::mouseClick(w->findChild<QPushButton*>("cmdDone"), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        RigSession sRig;
        RigWindowView s(sRig);
        // Reloading the file shows the typed command was saved as typed.
        QVERIFY(rig::LoadRigSettings(s));
        QCOMPARE(box == "txtFreq" ? s.txtFreq : s.txtMode, typed);
        return;
    }
    // Refused: the earlier command is back, polling does not start with a
    // command it could never send as typed, Done neither saves nor closes.
    QCOMPARE(rf.fx->prompts.records.first().title, QString("Invalid setting."));
    QCOMPARE(edit->text(), earlier);
    QVERIFY(!w->polling());
    // Refused, polling stays stopped: this label is hidden, and a tick reports that nothing ran.
    QVERIFY(w->findChild<QLabel*>("Label2")->isHidden());
    QVERIFY(!rf.tick());
    QCOMPARE(port.readAvailable(), QByteArray());
    QVERIFY(w->isVisible());
    QCOMPARE(rf.fx->readFile("RigCntrl.txt"), saved);

    // Done with the earlier command polls and keeps it.
    QTest::mouseClick(w->findChild<QPushButton*>("cmdDone"), Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(w->polling());
    QCOMPARE(rf.fx->readFile("RigCntrl.txt"), saved);
    QCOMPARE(rf.fx->prompts.records.size(), 1);
}

void TestRigSettings::refusalAfterATypeChangePutsItsPresetBack()
{
    testing::PseudoTerminal port;
    port.becomePort(5);
    testing::RigFixture rf;
    rig::RigControlfrm* w = rf.startPolling("Kenwood");
    QVERIFY(w);
    // The list starts at the Kenwood row that startPolling chose.
    auto* list = w->findChild<QListWidget*>("List1");
    QVERIFY(testing::showWithFocusIn(w, list));
    // From "Kenwood" two rows up to "Icom", whose presets fill the boxes.
    QTest::keyClick(w->windowHandle(), Qt::Key_Up);
    QTest::keyClick(w->windowHandle(), Qt::Key_Up);
    QCOMPARE(list->currentItem()->text(), QString("Icom"));
    auto* freq = w->findChild<QLineEdit*>("txtFreq");
    QCOMPARE(freq->text(), QString("FE FE 64 E0 03 FD"));

    QTest::mouseClick(freq, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), freq);
    freq->selectAll();
    testing::typeKeys(w->windowHandle(), "FEFE64E003FD");
    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    // The unspaced text is refused once.
    QCOMPARE(rf.fx->prompts.messageTexts().size(), 1);
    // What the new type put in, not what the Kenwood was last tested with.
    QCOMPARE(freq->text(), QString("FE FE 64 E0 03 FD"));
    // Discards earlier polls before the second Test.
    port.readAvailable();
    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QVERIFY(w->polling());
    // Two ticks are enough for the Icom's first frequency poll to reach the port after Test.
    QVERIFY(rf.tick());
    QVERIFY(rf.tick());
    QVERIFY(port.readAvailable().contains(QByteArray::fromHex("FEFE64E003FD")));
}

rig::RigControlfrm* TestRigSettings::startUp(
    testing::RigFixture& rf, const QByteArray& file, const QString& type)
{
    // "(none)" leaves no file, so start-up reads none.
    if (file != "(none)")
        rf.fx->writeFile("RigCntrl.txt", file);
    logbook::preferences().RigType = type;
    rf.form = std::make_unique<mainwin::Form1>();
    rf.form->show();
    // Returns null when the main window never becomes active; the caller's QVERIFY then fails.
    if (!QTest::qWaitForWindowActive(rf.form.get()))
        return nullptr;
    // Runs the start-up's rig step, which loads the rig window and runs its Test.
    rf.form->startup().steps().RigControlfrm_Command1_Click();
    return qobject_cast<rig::RigControlfrm*>(rf.form->loadedWindow("RigControlfrm"));
}

void TestRigSettings::savedSettingsStartAsBefore_data()
{
    QTest::addColumn<QByteArray>("file"); // "(none)": no file at all
    QTest::addColumn<QString>("type"); // as the preferences hold it
    QTest::addColumn<int>("port");
    // All that reaches the port from the start-up's Test up to the second
    // poll after it: what the port opened with, and three polls.
    QTest::addColumn<QByteArray>("sent");

    // Each change gives a line number counted from 1, and that line's new text.
    auto with = [](QList<QByteArray> lines, const QList<std::pair<int, QByteArray>>& changes) {
        for (const auto& [line, value] : changes)
            lines[line - 1] = value;
        return fileOf(lines);
    };
    // Three polls of one text. For a Kenwood each poll is "FA;MD;", both commands together.
    const auto thrice = [](const QByteArray& poll) { return poll + poll + poll; };
    QList<QByteArray> kenwood = kenwoodLines();
    kenwood[7] = "5";
    const QList<QByteArray> icom = {"\"1200 \"", "\"N\"", "\"8\"", "\"1\"", "\"FE FE 5E E0 04 FD\"",
        "\"FE FE 5E E0 03 FD\"", "\"1200,N,8,1\"", "10", "\"N\"", "\"F\"", "\"Icom\"", "1", "1", "1"};
    const QByteArray icomFreq = QByteArray::fromHex("FEFE5EE003FD");
    const QByteArray icomMode = QByteArray::fromHex("FEFE5EE004FD");
    const QList<std::pair<int, QByteArray>> yaesu
        = {{5, "\"\""}, {6, "\"00 00 00 00 03\""}, {11, "\"Yaesu\""}, {12, "1"}};

    QTest::newRow("kenwood as Done saved it") << fileOf(kenwood) << "Kenwood" << 5 << thrice("FA;MD;");
    // The designed window has empty commands, so nothing reaches port 1.
    QTest::newRow("no file: the window as designed, port 1")
        << QByteArray("(none)") << "Kenwood" << 1 << QByteArray();
    QTest::newRow("saved by Done before any Test") << fileOf({"\"56000\"", "\"N\"", "\"8\"", "\"1\"", "\"\"",
        "\"\"", "\"56000,N,8,1\"", "1", "\"N\"", "\"M\"", "\"Kenwood\"", "0", "1", "1"})
                                                   << "Kenwood" << 1 << QByteArray();
    // The Icom alternates its polls: frequency, mode, frequency.
    QTest::newRow("icom on port 10 at 1200 baud, polled every 100 ms")
        << fileOf(icom) << "Icom" << 10 << icomFreq + icomMode + icomFreq;
    // A trailing blank after the last pair is accepted. The port is 1 here, and the bytes are
    // unchanged.
    QTest::newRow("icom with a blank after the last pair")
        << with(icom, {{6, "\"FE FE 5E E0 03 FD \""}, {8, "1"}}) << "Icom" << 1
        << icomFreq + icomMode + icomFreq;
    // An empty poll command is no command: the types that alternate their
    // polls send nothing in its turn, and the other in its own.
    QTest::newRow("icom saved with an empty mode command")
        << with(icom, {{5, "\"\""}}) << "Icom" << 10 << icomFreq + icomFreq;
    // Traced through the turns: frequency (empty, nothing), mode, frequency (empty, nothing) leave
    // only one mode frame.
    QTest::newRow("icom saved with an empty frequency command")
        << with(icom, {{6, "\"\""}}) << "Icom" << 10 << icomMode;
    // The FTdx9000 alternates too: FA;, an empty mode turn, then FA; again.
    QTest::newRow("ftdx9000 saved with an empty mode command")
        << with(kenwood, {{5, "\"\""}, {11, "\"Yaesu FTdx9000\""}}) << "Yaesu FTdx9000" << 5
        << QByteArray("FA;FA;");
    // The front panel alternates as well, so only two frequency frames go out.
    QTest::newRow("front panel saved with an empty mode command") << with(
        kenwood, {{1, "\"56000\""}, {5, "\"\""}, {6, "\"3F 41 0D\""}, {11, "\"Ten Tec Fnt Pnl\""}, {12, "1"}})
                                                                  << "Ten Tec Fnt Pnl" << 5
                                                                  << QByteArray::fromHex("3F410D3F410D");
    // Kenwood 2 sends IF; at every poll.
    QTest::newRow("kenwood 2: an empty mode command")
        << with(kenwood, {{5, "\"\""}, {6, "\"IF;\""}, {11, "\"Kenwood 2\""}}) << "Kenwood 2" << 5
        << thrice("IF;");
    // The five-byte Yaesus are put under computer control as the port opens.
    QTest::newRow("yaesu: an empty mode command")
        << with(kenwood, yaesu) << "Yaesu" << 5
        << QByteArray::fromHex("0000000000") + thrice(QByteArray::fromHex("0000000003"));
    // The Orion is woken as its port opens; its empty mode command is no
    // command, and no CR of its own.
    QTest::newRow("orion: an empty mode command")
        << with(kenwood, {{1, "\"56000\""}, {5, "\"\""}, {6, "\"?AF\""}, {11, "\"Ten Tec Orion\""}})
        << "Ten Tec Orion" << 5 << QByteArray("X\r") + thrice("?AF\r");
    // Two empty commands leave Other with nothing to send.
    QTest::newRow("other: both boxes empty, nothing sent")
        << with(kenwood, {{5, "\"\""}, {6, "\"\""}, {11, "\"Other\""}}) << "Other" << 5 << QByteArray();
    // A two-character command is accepted and sent with nothing added: "FA", "MD;", then "FA".
    QTest::newRow("ftdx9000: two characters") << with(kenwood, {{6, "\"FA\""}, {11, "\"Yaesu FTdx9000\""}})
                                              << "Yaesu FTdx9000" << 5 << QByteArray("FAMD;FA");
    // Each setting at the end of its range, which the poll still takes.
    QTest::newRow("the edges: 56000 baud, even parity, 7 data bits, 10 s, RTS")
        << with(kenwood, {{1, "\"56000\""}, {2, "\"E\""}, {3, "\"7\""}, {9, "\"R\""}, {10, "\"R\""}})
        << "Kenwood" << 5 << thrice("FA;MD;");
    // A poll rate with no option does not stop polling.
    QTest::newRow("a poll rate of no option still polls")
        << with(kenwood, {{10, "\"X\""}}) << "Kenwood" << 5 << thrice("FA;MD;");
    QTest::newRow("mode by 0 keeps Rig") << with(kenwood, {{14, "0"}}) << "Kenwood" << 5 << thrice("FA;MD;");
    // The Pegasus is reached through its control program's files: a port
    // or serial setting no option stands for is no matter to it.
    QTest::newRow("pegasus with no port and an odd baud rate")
        << with(kenwood, {{1, "\"1234 \""}, {8, "0"}, {11, "\"Ten Tec Pegasus\""}}) << "Ten Tec Pegasus" << 1
        << QByteArray();
}

void TestRigSettings::savedSettingsStartAsBefore()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, type);
    QFETCH(int, port);
    QFETCH(QByteArray, sent);
    testing::PseudoTerminal rig;
    rig.becomePort(port);
    testing::RigFixture rf;
    rig::RigControlfrm* w = startUp(rf, file, type);
    QVERIFY(w);
    QCOMPARE(rf.fx->prompts.messageTexts(), QStringList {});
    QVERIFY(!w->isVisible());
    QVERIFY(w->polling());
    // The start-up's Test sent the first poll; the ticks go receive, send,
    // receive, send.
    for (int i = 0; i < 4; ++i)
        QVERIFY(rf.tick());
    // Read up to the last poll: a byte that went out between two polls
    // comes before the next one, and shows.
    const QByteArray reached = rig.read(int(sent.size()));
    QCOMPARE(reached.toHex(' '), sent.toHex(' '));
    // Nothing may follow the last expected poll.
    QCOMPARE(rig.readAvailable().toHex(' '), QByteArray());
}

void TestRigSettings::storedSettingThatCannotWorkIsToldAtStartUp_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("refusal");
    // group is the object-name prefix of one option group; it is empty for a row whose fault is a
    // command.
    QTest::addColumn<QString>("group"); // the options of which none is chosen ("optBaud": optBaud12, ...)
    QTest::addColumn<QString>("mend"); // an option clicked, or "box=text"
    QTest::addColumn<QByteArray>("sent"); // once mended and Done

    const QList<QByteArray> icom = {"\"1200 \"", "\"N\"", "\"8\"", "\"1\"", "\"FE FE 64 E0 04 FD\"",
        "\"FEFE64E003FD\"", "\"1200,N,8,1\"", "5", "\"N\"", "\"M\"", "\"Icom\"", "1", "1", "1"};
    QTest::newRow("icom saved with its pairs run together")
        << fileOf(icom) << "Icom"
        << "String to read frequency must be six hexadecimal pairs separated by blanks, such as FE FE 64 E0 "
           "03 FD."
        << QString() << "txtFreq=FE FE 64 E0 03 FD" << QByteArray::fromHex("FEFE64E003FD");
    // The Kenwood file on port 5, with one line replaced, counted from 1.
    const auto kenwood = [](int line, const QByteArray& value) {
        QList<QByteArray> lines = kenwoodLines();
        lines[7] = "5";
        lines[line - 1] = value;
        return fileOf(lines);
    };
    // The setting's name fills both %1 places; the value fills %2.
    const auto notOffered = [](const char* setting, const char* value) {
        return QStringLiteral("\"RigCntrl.txt\" holds the %1 \"%2\", which is none of the rig window's "
                              "options.  Choose the rig's %1.")
            .arg(QLatin1String(setting), QLatin1String(value));
    };
    // Port 11 has no option. optComm_4 is the option that leads to port 5, where the rig listens.
    QTest::newRow("kenwood on port 11")
        << kenwood(8, "11") << "Kenwood" << notOffered("comm port", "11") << "optComm_"
        << "optComm_4" << QByteArray("FA;MD;");
    // 1234 is no baud option; optBaud48 chooses 4800, the Kenwood's rate.
    QTest::newRow("kenwood at 1234 baud")
        << kenwood(1, "\"1234 \"") << "Kenwood" << notOffered("baud rate", "1234") << "optBaud"
        << "optBaud48" << QByteArray("FA;MD;");
    QTest::newRow("kenwood with parity X")
        << kenwood(2, "\"X\"") << "Kenwood" << notOffered("parity", "X") << "optParity"
        << "optParityNone" << QByteArray("FA;MD;");
    QTest::newRow("kenwood with 9 data bits")
        << kenwood(3, "\"9\"") << "Kenwood" << notOffered("data bits", "9") << "optData"
        << "optData8" << QByteArray("FA;MD;");
    QTest::newRow("kenwood with 3 stop bits")
        << kenwood(4, "\"3\"") << "Kenwood" << notOffered("stop bits", "3") << "optStop"
        << "optStop2" << QByteArray("FA;MD;");
}

void TestRigSettings::storedSettingThatCannotWorkIsToldAtStartUp()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, type);
    QFETCH(QString, refusal);
    QFETCH(QString, group);
    QFETCH(QString, mend);
    QFETCH(QByteArray, sent);
    // No port is taken for the one saved: port 1 is a device that would
    // hear the poll.
    testing::PseudoTerminal first;
    first.becomePort(1);
    testing::PseudoTerminal rig;
    rig.becomePort(5);
    testing::RigFixture rf;

    // Told before the rig window comes up modally, and again at every Test
    // while it stands; the operator mends the value there and leaves by
    // Done.
    testing::ModalCloser closer;
    QStringList toldBeforeShown;
    QStringList chosenWhenShown;
    int groupOptions = 0;
    QStringList toldAfterTests;
    bool pollingWhenShown = true;
    // Runs while the modal rig window is up. It records what was prompted and whether polling ran,
    // checks the group's options, presses Test twice, then mends the value before the closer
    // presses Done.
    closer.beforeDone = [&](QDialog* w) {
        toldBeforeShown = rf.fx->prompts.messageTexts();
        pollingWhenShown = static_cast<rig::RigControlfrm*>(w)->polling();
        // The operator works the window once it has the keyboard.
        if (!QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }))
            return;
        // Counts the group's options and collects any that are checked. None may be, so that no
        // other value is taken for the one refused.
        for (QRadioButton* b : w->findChildren<QRadioButton*>()) {
            if (group.isEmpty() || !b->objectName().startsWith(group))
                continue;
            ++groupOptions;
            if (b->isChecked())
                chosenWhenShown << b->objectName();
        }
        // Each Test refuses again, adding one prompt each.
        for (int tests = 0; tests < 2; ++tests)
            w->findChild<QPushButton*>("Command1")->click();
        toldAfterTests = rf.fx->prompts.messageTexts();
        if (mend.contains('=')) {
            w->findChild<QLineEdit*>(mend.section('=', 0, 0))->setText(mend.section('=', 1));
        } else {
            w->findChild<QRadioButton*>(mend)->click();
        }
    };
    closer.arm();
    // Hands modal windows to the closer, so the guard does not fail on this expected one.
    modals.leaveTo(closer);
    rig::RigControlfrm* w = startUp(rf, file, type);
    QVERIFY(w);
    QCOMPARE(closer.seen, 1);
    QCOMPARE(closer.name, QString("RigControlfrm"));
    QVERIFY(closer.modal);
    QCOMPARE(toldBeforeShown, QStringList {refusal});
    QCOMPARE(rf.fx->prompts.records[0].title, QString("Invalid setting."));
    QVERIFY(!pollingWhenShown);
    // The group must have more than one option, or "none chosen" would prove little.
    QVERIFY(group.isEmpty() || groupOptions > 1);
    QCOMPARE(chosenWhenShown, QStringList {});
    // The start-up's refusal plus one for each of the two Tests.
    QCOMPARE(toldAfterTests, QStringList({refusal, refusal, refusal}));

    // Mended, it polls the rig; nothing reached it before its first poll,
    // nor ever port 1.
    QCOMPARE(rf.fx->prompts.messageTexts(), toldAfterTests);
    QVERIFY(!w->isVisible());
    QVERIFY(w->polling());
    QVERIFY(rf.tick());
    QVERIFY(rf.tick());
    // After two ticks the first poll has reached the rig, and nothing came before it.
    QCOMPARE(rig.read(int(sent.size())).toHex(' '), sent.toHex(' '));
    QCOMPARE(first.readAvailable(), QByteArray());
}

// QTEST_MAIN gives these tests a QApplication, since they build widgets.
QTEST_MAIN(TestRigSettings)
#include "tst_rig_settings.moc"
