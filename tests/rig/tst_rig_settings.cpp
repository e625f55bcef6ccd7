// The rig window's state: what choosing a rig type applies, and
// "RigCntrl.txt" written and read back in a real working folder, including
// files the operator edited by hand.

#include "log/records.h"
#include "mainwin/form1.h"
#include "rig/rig_settings_file.h"
#include "rig/rig_window_view.h"
#include "rig/rig_windows.h"
#include "start/folders.h"
#include "support/key_typing.h"
#include "support/pseudo_terminal.h"
#include "support/rig_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using rig::RigChangeFollowUp;
using rig::RigKind;
using rig::RigOptionGroup;
using rig::RigSession;
using rig::RigWindowView;

namespace {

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

int row(RigKind kind)
{
    return int(kind);
}

} // namespace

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

private:
    QByteArray readBack() const;
    void write(const QByteArray& bytes);
    std::unique_ptr<QTemporaryDir> dir;
};

void TestRigSettings::init()
{
    dir = std::make_unique<QTemporaryDir>();
    start::resetFolders();
    start::folders().ProgDir = dir->path();
    logbook::resetRecords();
}

void TestRigSettings::cleanup()
{
    start::resetFolders();
    logbook::resetRecords();
}

void TestRigSettings::write(const QByteArray& bytes)
{
    QFile f(dir->filePath("RigCntrl.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray TestRigSettings::readBack() const
{
    QFile f(dir->filePath("RigCntrl.txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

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
    QTest::newRow("icom shows the address note") << RigKind::Kenwood << RigKind::Icom << "FE FE 64 E0 03 FD"
                                                 << "FE FE 64 E0 04 FD" << 1 << false << true << "1200,N,8,1";
    QTest::newRow("icom 735 too") << RigKind::None << RigKind::Icom735 << "FE FE 64 E0 03 FD"
                                  << "FE FE 64 E0 04 FD" << 1 << false << true << "1200,N,8,1";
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
    QTest::newRow("ftdx9000 after icom keeps 1 stop bit") << RigKind::Icom << RigKind::YaesuFTdx9000 << "FA;"
                                                          << "MD0;" << 0 << false << false << "4800,N,8,1";
    QTest::newRow("none keeps the serial options") << RigKind::Kenwood << RigKind::None << ""
                                                   << "" << 0 << false << false << "4800,N,8,2";
    QTest::newRow("pegasus keeps them too") << RigKind::Icom << RigKind::TenTecPegasus << ""
                                            << "" << 0 << false << false << "1200,N,8,1";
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
    QCOMPARE(s.List1_Click(row(chosen)),
        before == chosen ? RigChangeFollowUp::EndTest : RigChangeFollowUp::NewRig);

    QCOMPARE(s.List1, row(chosen));
    QCOMPARE(logbook::preferences().RigType, QString(rig::rigType(chosen).text));
    QCOMPARE(s.txtFreq, freqCmd);
    QCOMPARE(s.rig().RigFreqCmd, freqCmd);
    QCOMPARE(s.txtMode, modeCmd);
    QCOMPARE(s.rig().RigModeCmd, modeCmd);
    QCOMPARE(s.chkConvToHex, convToHex);
    QCOMPARE(s.ChkConvHex, convToHex); // the readout follows "Convert to Hex"
    QCOMPARE(s.chkConvToHexVisible, hexShown);
    QCOMPARE(s.Label10Visible, label10);
    auto value
        = [](const auto& options, int i) { return i < 0 ? QString("-") : QString(options[size_t(i)].value); };
    QCOMPARE(QStringList({value(rig::kBaudOptions, s.fraBaud), value(rig::kParityOptions, s.fraParity),
                             value(rig::kDataOptions, s.fraData), value(rig::kStopOptions, s.fraStop)})
                 .join(','),
        serial);
}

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
    s.RigLoading = 1;
    QCOMPARE(s.List1_Click(row(RigKind::Icom)), RigChangeFollowUp::Nothing);
    QCOMPARE(s.List1, row(RigKind::Icom));
    QCOMPARE(s.txtFreq, QString("FB;"));
    QCOMPARE(logbook::preferences().RigType, QString("None"));
}

void TestRigSettings::optionClicks()
{
    RigSession sRig;
    RigWindowView s(sRig);
    s.rig().RigMode = "CW";
    QCOMPARE(s.selectOption(RigOptionGroup::Baud, 1), RigChangeFollowUp::EndTest);
    QCOMPARE(s.selectOption(RigOptionGroup::Port, 9), RigChangeFollowUp::EndTest);
    QCOMPARE(s.rig().RigMode, QString("CW"));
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
    QTest::newRow("icom with hex, mode by rig")
        << fileOf({"\"1200 \"", "\"N\"", "\"8\"", "\"1\"", "\"FE FE 5E E0 04 FD\"", "\"FE FE 5E E0 03 FD\"",
               "\"1200,N,8,1\"", "10", "\"N\"", "\"F\"", "\"Icom\"", "1", "1", "1"})
        << "Icom" << 10;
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
    QCOMPARE(s.optComm, port - 1);
    QCOMPARE(s.RigLoading, 0);
    QVERIFY(QFile::remove(dir->filePath("RigCntrl.txt")));
    QVERIFY(rig::SaveRigSettings(s.rig()));
    QCOMPARE(readBack(), file);
}

void TestRigSettings::saveBeforeAnyTestLoads()
{
    // The main window read "Kenwood" from its preferences; the operator opens
    // the rig window and presses Done at once.
    logbook::preferences().RigType = "Kenwood";
    QVERIFY(rig::SaveRigSettings(RigSession()));
    QCOMPARE(readBack(),
        fileOf({"\"56000\"", "\"N\"", "\"8\"", "\"1\"", "\"\"", "\"\"", "\"56000,N,8,1\"", "1", "\"N\"",
            "\"M\"", "\"Kenwood\"", "0", "1", "1"}));

    RigSession loadedRig;
    RigWindowView loaded(loadedRig);
    QVERIFY(rig::LoadRigSettings(loaded));
    QCOMPARE(loaded.optComm, 0);
    QCOMPARE(loaded.fraBaud, 8);
    QCOMPARE(loaded.fraPoll, 1);
    QCOMPARE(loaded.List1, row(RigKind::Kenwood));
}

void TestRigSettings::loadStopsAtTheFirstUnusableItem_data()
{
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
    QTest::newRow("no file: as designed") << QByteArray("(none)") << false << "None"
                                          << "56000,N,8,1"
                                          << "N"
                                          << "" << -1 << 0 << 8 << 0 << 0;
    QTest::newRow("port 0: controls up to the port") << with(8, "0") << false << "Kenwood"
                                                     << "4800,N,8,2"
                                                     << "D"
                                                     << "FA;" << kenwood << 0 << 8 << 0 << 1;
    QTest::newRow("port 11 likewise") << with(8, "11") << false << "Kenwood"
                                      << "4800,N,8,2"
                                      << "D"
                                      << "FA;" << kenwood << 0 << 8 << 0 << 1;
    QTest::newRow("port x: read stops, no control touched") << with(8, "\"x\"") << false << "None"
                                                            << "4800,N,8,2"
                                                            << "N"
                                                            << "" << -1 << 0 << 8 << 0 << 0;
    QTest::newRow("port 300 is no byte") << with(8, "300") << false << "None"
                                         << "4800,N,8,2"
                                         << "N"
                                         << "" << -1 << 0 << 8 << 0 << 0;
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
    QTest::newRow("9600 without its blank") << with(1, "\"9600\"") << true << "Kenwood"
                                            << "4800,N,8,2"
                                            << "D"
                                            << "FA;" << kenwood << 1 << 3 << 1 << 1;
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
    QTest::newRow("a type no entry has") << with(11, "\"Kenwood 9\"") << true << "Kenwood 9"
                                         << "4800,N,8,2"
                                         << "D"
                                         << "FA;" << -1 << 1 << 2 << 1 << 1;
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

    start::folders().ProgDir = dir->filePath("missing");
    QVERIFY(!rig::SaveRigSettings(RigSession()));

    // Done in the rig window says so, and stays up for another try.
    testing::RigFixture rf;
    rig::RigControlfrm* w = rf.startPolling("None");
    QVERIFY(w);
    w->show();
    if (folderMissing)
        start::folders().ProgDir = rf.fx->path("missing");
    else
        QVERIFY(QDir(rf.fx->dir.path()).mkdir("RigCntrl.txt"));
    rf.fx->prompts.records.clear();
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
    QTest::addColumn<QString>("refusal"); // empty: the command is taken
    const QString freq = "String to read frequency must be hexadecimal pairs such as FE FE 64 E0 03 FD.";
    const QString mode = "String to read mode must be hexadecimal pairs such as FE FE 64 E0 04 FD.";
    QTest::newRow("icom: a letter that is no hex digit") << "Icom"
                                                         << "txtFreq"
                                                         << "FE FE 6Z E0 03 FD" << freq;
    QTest::newRow("icom: the mode command") << "Icom"
                                            << "txtMode"
                                            << "FE FE 64 E0 0G FD" << mode;
    QTest::newRow("yaesu: the frequency command") << "Yaesu"
                                                  << "txtFreq"
                                                  << "00 00 00 00 0X" << freq;
    QTest::newRow("other in hex: words") << "Other"
                                         << "txtFreq"
                                         << "READ FREQ" << freq;
    QTest::newRow("icom at another address") << "Icom"
                                             << "txtFreq"
                                             << "FE FE 58 E0 03 FD" << QString();
    QTest::newRow("kenwood: a text command is sent as it stands") << "Kenwood"
                                                                  << "txtFreq"
                                                                  << "ZZ;" << QString();
}

void TestRigSettings::pollCommandsThePollCannotSendAreRefused()
{
    QFETCH(QString, type);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    testing::PseudoTerminal port;
    port.becomePort(5);
    testing::RigFixture rf;
    rig::RigControlfrm* w = rf.startPolling(type);
    QVERIFY(w);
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
    QVERIFY(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
    auto* edit = w->findChild<QLineEdit*>(box);
    const QString earlier = edit->text();

    // Clicking into the box stops polling; Test starts it again.
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QVERIFY(!w->polling());
    edit->selectAll();
    testing::typeKeys(w->windowHandle(), typed);
    QCOMPARE(edit->text(), typed);
    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);

    QCOMPARE(rf.fx->prompts.messageTexts(), refusal.isEmpty() ? QStringList {} : QStringList {refusal});
    if (refusal.isEmpty()) {
        QVERIFY(w->polling());
        QTest::mouseClick(w->findChild<QPushButton*>("cmdDone"), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        RigSession sRig;
        RigWindowView s(sRig);
        QVERIFY(rig::LoadRigSettings(s));
        QCOMPARE(box == "txtFreq" ? s.txtFreq : s.txtMode, typed);
        return;
    }
    // Refused: the earlier command is back, and polling does not start
    // with a command it could never send.
    QCOMPARE(rf.fx->prompts.records.first().title, QString("Invalid setting."));
    QCOMPARE(edit->text(), earlier);
    QVERIFY(!w->polling());
    QVERIFY(w->findChild<QLabel*>("Label2")->isHidden());

    // Done with the earlier command polls and keeps it.
    QTest::mouseClick(w->findChild<QPushButton*>("cmdDone"), Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(w->polling());
    QCOMPARE(rf.fx->readFile("RigCntrl.txt"), saved);
    QCOMPARE(rf.fx->prompts.records.size(), 1);
}

QTEST_MAIN(TestRigSettings)
#include "tst_rig_settings.moc"
