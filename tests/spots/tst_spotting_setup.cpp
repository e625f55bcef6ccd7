// The spotting window's setup side through the real main window: its load
// (scaling, designed state, restoring "PackSpot.txt"), the link list with
// its presets, layouts and help, Done, Open and Close Port, the serial
// options and Spot Last.

#include "log/main_window.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "platform/forms.h"
#include "platform/timer.h"
#include "spots/packet_spot_window.h"
#include "spots/spot_link.h"
#include "spots/spots.h"
#include "support/accessible_action.h"
#include "support/fake_cluster.h"
#include "support/fakes.h"
#include "support/key_typing.h"
#include "support/main_window_test.h"
#include "support/pseudo_terminal.h"
#include "support/stub_spot_link.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// The serial options in a fixed order: ten port choices, then baud, parity, data bits, stop bits,
// power, and Option1 to Option4. selectedOptions lists the checked ones in this order, so expected
// lists must follow it.
const QStringList kSerialOptions = [] {
    QStringList o;
    for (int i = 0; i < 10; ++i)
        o << QString("optComm_%1").arg(i);
    o << QStringList {"optBaud12", "optBaud24", "optBaud48", "optBaud96", "optBaud144", "optBaud192",
        "optParityOdd", "optParityNone", "optParityEven", "optData7", "optData8", "optStop1", "optStop2",
        "optPowerNone", "optPowerRTS", "optPowerDTR", "Option1", "Option2", "Option3", "Option4"};
    return o;
}();
// The frames that hold the serial options. These count as TNC-only controls, like the options
// themselves.
const QStringList kFrames {"fraPort", "fraBaud", "fraParity", "fraData", "fraStop", "fraPower", "Frame1"};
// Controls that every link enables and that no link ("None" or nothing chosen) leaves enabled.
const QStringList kEveryLink {"Frame2", "OptList", "OptBand", "txtSent", "Label6", "Command1", "Command2"};
// Enabled only for a TNC. The three lists together are every control whose state the layout checks
// look at.
const QStringList kTncOnly = QStringList {"txtHex", "Label2"} + kFrames + kSerialOptions;
// Enabled only for a telnet link.
const QStringList kTelnetOnly {"txtTelnetHost", "txtTelnetPort", "Label7", "Label3"};

} // namespace

// The base class supplies `form`, `fx`, newFolder, showWindow and closeAll, as used below.
class TestSpottingSetup : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void scaledToTheScreen_data();
    void scaledToTheScreen();
    void designedStateWithoutSettings();
    void linkListLayouts_data();
    void linkListLayouts();
    void tncPresetsKeepPortAndPower();
    void choosingALinkClosesTheOpenOne();
    void helpForTheChosenLink();
    void closePort();
    void serialOptionClosesAnOpenLink();
    void doneSavesLaysOutAndHides_data();
    void doneSavesLaysOutAndHides();
    void doneWithoutPreferencesSavedStops();
    void telnetPortMustBeAPort_data();
    void telnetPortMustBeAPort();
    void enterOpensNoLinkWithARefusedPort();
    void tncCommandCharacterMustBeHex_data();
    void tncCommandCharacterMustBeHex();
    void aCharacterRefusedOnTheWaySpendsNoDone_data();
    void aCharacterRefusedOnTheWaySpendsNoDone();
    void aTncOpensWhateverItsCharacterHolds_data();
    void aTncOpensWhateverItsCharacterHolds();
    void aRefusedPortGivesWayToTheOneTheLinkUses_data();
    void aRefusedPortGivesWayToTheOneTheLinkUses();
    void aSavedPortThatCannotWorkIsToldOnceAndKept();
    void restoreSettings_data();
    void restoreSettings();
    void spotLast_data();
    void spotLast();
    void ctrlZPreparesASpotOfTheLastContact();

private:
    // Loads the spotting window over the folder as it stands.
    spots::PacketSpotfrm* load();
    // Swaps all three links for stubs that write "<name> open" or "<name> close" to linkLog. The
    // tests can then check which links were opened or closed without a device or a network.
    void useStubLinks();
    void choose(const QString& link);
    QRadioButton* option(const QString& name) const { return w->option(name); }
    // Reads the enabled state through the window's design by control name, so a name with no
    // widget behind it would fail at the call.
    bool enabled(const QString& name) const { return w->design().widget(name)->isEnabled(); }
    QStringList selectedOptions() const;
    // Types `text` over what the box holds, as the operator does after
    // clicking into it.
    void typeOver(QLineEdit* box, const QString& text);
    // The window loaded from `saved` with `tnc` as its port 3, shown and
    // active.
    [[nodiscard]] bool showOverATnc(testing::PseudoTerminal& tnc, const QByteArray& saved);

    // Set by load, or from the main window's loaded windows; cleared in cleanup.
    spots::PacketSpotfrm* w = nullptr;
    QStringList linkLog;
    // One (link, list) pair for each layout request that Done sends to the main window.
    QList<QPair<QString, bool>> resized;
};

void TestSpottingSetup::init()
{
    newFolder();
    QVERIFY(showWindow());
    // Both records are cleared per test, so each test sees only its own link and layout calls.
    linkLog.clear();
    resized.clear();
    // Replaces the main window's resize with a recorder: Done's layout request is noted, not
    // carried out.
    form->spots().calls().PacketResize
        = [this](const QString& link, bool list) { resized << qMakePair(link, list); };
}

void TestSpottingSetup::cleanup()
{
    // The window belongs to the form's child windows, so the pointer is dropped before closeAll
    // closes them.
    w = nullptr;
    closeAll();
}

spots::PacketSpotfrm* TestSpottingSetup::load()
{
    w = form->childWindows().packetSpot();
    return w;
}

void TestSpottingSetup::useStubLinks()
{
    for (const char* name : {spots::kTncLink, spots::kTelnetLink, spots::kAgwLink})
        w->setLink(name, std::make_unique<testing::StubSpotLink>(name, linkLog));
}

void TestSpottingSetup::choose(const QString& link)
{
    // Exact match: the link must appear once in the list under exactly this text.
    const QList<QListWidgetItem*> items = w->List1->findItems(link, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    // Setting the current item works like a pick in the list, and the layout tests check what
    // follows from it.
    w->List1->setCurrentItem(items.first());
}

QStringList TestSpottingSetup::selectedOptions() const
{
    QStringList on;
    for (const QString& name : kSerialOptions) {
        if (w->option(name)->isChecked())
            on << name;
    }
    return on;
}

void TestSpottingSetup::typeOver(QLineEdit* box, const QString& text)
{
    // The window puts the focus in the send box as it becomes active.
    QTRY_COMPARE(QApplication::focusWidget(), w->txtSent);
    QTest::mouseClick(box, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    // Everything is selected, so the typed keys replace the old text.
    box->selectAll();
    // Typing nothing would leave the selection in place, so a backspace clears it instead.
    testing::typeKeys(w->windowHandle(), text.isEmpty() ? QString("{BS}") : text);
    // The box must hold exactly what was typed. A box that cut or changed it would fail here; the
    // port rows with a leading blank depend on this.
    QCOMPARE(box->text(), text);
}

bool TestSpottingSetup::showOverATnc(testing::PseudoTerminal& tnc, const QByteArray& saved)
{
    // The pseudo-terminal must take port 3 before loading, because loading restores the file and
    // opens the TNC on its saved port.
    tnc.becomePort(3);
    // The file is written before loading, so loading restores from it.
    fx->writeFile("PackSpot.txt", saved);
    load();
    w->show();
    // True only once the window is active, so typeOver's focus wait can succeed.
    return QTest::qWaitForWindowActive(w);
}

void TestSpottingSetup::scaledToTheScreen_data()
{
    QTest::addColumn<double>("screenWidth");
    QTest::addColumn<double>("screenHeight");
    // Width and height scale by screenWidth / 9600 and screenHeight / 7200, so this row scales by
    // 1.
    QTest::newRow("design screen") << 9600.0 << 7200.0;
    // Scales by 1.6 both ways; fonts get 1.6 capped to 1.5.
    QTest::newRow("1024 x 768") << 15360.0 << 11520.0;
    QTest::newRow("twice as large: fonts capped at 1.5") << 19200.0 << 14400.0;
    // Width ×3, height ×1.5. Fonts follow the width alone, capped at 1.5.
    QTest::newRow("wide and low") << 28800.0 << 10800.0;
}

void TestSpottingSetup::scaledToTheScreen()
{
    QFETCH(double, screenWidth);
    QFETCH(double, screenHeight);
    testing::FakeScreen screen(screenWidth, screenHeight);
    load();
    // Each axis has its own factor: horizontal places use `wide`, vertical ones `high`.
    const double wide = screenWidth / 9600, high = screenHeight / 7200;
    // Font sizes follow the width factor only, and never grow past 1.5 times.
    const double fonts = std::min(wide, 1.5);
    platform::FormGeometry& g = w->design().window();
    // The top stays at 2 whatever the screen.
    QCOMPARE(g.top(), 2.0);
    // The window is centred across the screen, within one unit.
    QVERIFY(qAbs(g.left() - (screenWidth - g.width()) / 2) < 1);
    // Design width 9510 scaled, e.g. 9510 × 1.6 = 15216 on the 1024 x 768 row.
    QVERIFY(qAbs(g.width() - 9510 * wide) < 1);

    platform::Control* spotLast = w->design().find("Command3");
    // Spot Last's design place (8760, 5440) is scaled per axis. At 1024 x 768 that gives 14016 and
    // 8704, and its 6.75 font becomes 10.125.
    QVERIFY(qAbs(spotLast->left() - 8760 * wide) < 0.01);
    QVERIFY(qAbs(spotLast->top() - 5440 * high) < 0.01);
    QVERIFY(qAbs(spotLast->fontSize() - 6.75 * fonts) < 0.01);
    // Options inside a frame keep their place in it.
    platform::Control* port10 = w->design().find("optComm_9");
    // The tenth port option stands at 120 + 9 × 600 = 5520 in its frame, scaled by the width
    // factor.
    QVERIFY(qAbs(port10->left() - (120 + 9 * 600) * wide) < 0.01);
    QVERIFY(qAbs(w->design().find("Line1")->x2() - 9240 * wide) < 0.01);
    QVERIFY(qAbs(w->design().find("Line1")->y1() - 2790 * high) < 0.01);
    // Nothing leaves the window.
    for (const platform::Control& c : w->design().controls()) {
        // Only controls with a place, set straight on the window, are checked; controls inside
        // frames are measured within their frames.
        if (c.hasGeometry() && c.widget()->parentWidget() == w)
            QVERIFY2(
                c.left() + c.width() <= g.innerWidth() + 1 && c.top() + c.height() <= g.innerHeight() + 1,
                qPrintable(c.name()));
    }
}

void TestSpottingSetup::designedStateWithoutSettings()
{
    load();
    // The title starts with a blank.
    QCOMPARE(w->windowTitle(), QString(" DX Spotting Setup"));
    QStringList entries;
    for (int i = 0; i < w->List1->count(); ++i)
        entries << w->List1->item(i)->text();
    // The list order matters: restoreSettings expects row 1 for TNC, 2 for Telnet and 3 for AGW.
    QCOMPARE(entries, (QStringList {"None", "TNC", "Telnet", "AGW Packet Engine"}));
    QCOMPARE(w->List1Text(), QString());
    // With no file, no link is chosen: both the list text and the transport are empty.
    QCOMPARE(w->SpotTransport, QString());
    QCOMPARE(selectedOptions(),
        (QStringList {
            "optComm_0", "optBaud192", "optParityNone", "optData8", "optStop1", "optPowerNone", "Option1"}));
    // With no file the band map is the display choice, not the list.
    QVERIFY(w->OptBand->isChecked());
    for (const QString& c : kEveryLink + kTncOnly + kTelnetOnly)
        QVERIFY2(!enabled(c), qPrintable(c));
    for (const char* c : {"List1", "cmdDone", "Command3", "txtUnProcessed"})
        QVERIFY2(enabled(c), c);
    QVERIFY(!w->isListening());
    QVERIFY(!w->Timer1->isEnabled());
    QVERIFY(w->chkDX->isHidden());
    QVERIFY(w->chkConvToHex->isHidden());
    // Two blanks between "Ctrl" and "C". The caption that choosing TNC sets has one, as the TNC
    // row of linkListLayouts shows.
    QCOMPARE(w->Label6->text(), QString("Send text  (Ctrl  C or Esc for TNC Command mode):"));
}

void TestSpottingSetup::linkListLayouts_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QStringList>("usable");
    QTest::addColumn<QString>("caption");
    // AGW is the last link chosen before "None" in linkListLayouts, so its caption is the one that
    // stays.
    QTest::newRow("None: the caption of the link before")
        << "None" << QStringList {} << "Send text (use : to send cmds such as :C Tesmar or :D)";
    QTest::newRow("TNC") << "TNC" << kEveryLink + kTncOnly
                         << "Send text  (Ctrl C or Esc for TNC Command mode):";
    QTest::newRow("Telnet") << "Telnet" << kEveryLink + kTelnetOnly << "Type text to send and press enter:";
    QTest::newRow("AGW") << "AGW Packet Engine" << kEveryLink
                         << "Send text (use : to send cmds such as :C Tesmar or :D)";
}

void TestSpottingSetup::linkListLayouts()
{
    QFETCH(QString, link);
    QFETCH(QStringList, usable);
    QFETCH(QString, caption);
    load();
    // Every link in turn first: what one enabled must not linger.
    for (const char* other : {"TNC", "Telnet", "AGW Packet Engine"})
        choose(other);
    choose(link);
    // The transport takes the chosen item's text.
    QCOMPARE(w->SpotTransport, link);
    for (const QString& c : kEveryLink + kTncOnly + kTelnetOnly)
        QVERIFY2(enabled(c) == usable.contains(c), qPrintable(c));
    QCOMPARE(w->Label6->text(), caption);
    // Choosing a link only lays the window out; it opens nothing.
    QVERIFY(!w->isListening());
}

void TestSpottingSetup::tncPresetsKeepPortAndPower()
{
    load();
    option("optComm_3")->setChecked(true);
    option("optPowerDTR")->setChecked(true);
    option("optBaud12")->setChecked(true);
    // Power DTR, port 3, 1200 baud and Option4 are set first, so the presets below show which of
    // them a TNC choice overwrites.
    option("Option4")->setChecked(true);
    choose("TNC");
    QCOMPARE(selectedOptions(),
        (QStringList {
            "optComm_3", "optBaud96", "optParityNone", "optData8", "optStop1", "optPowerDTR", "Option3"}));
    // The TNC preset also sets the command-mode character to "03".
    QCOMPARE(w->txtHex->text(), QString("03"));
}

void TestSpottingSetup::choosingALinkClosesTheOpenOne()
{
    load();
    useStubLinks();
    choose("Telnet");
    w->txtTelnetPort->setText("7300");
    // Opens the chosen link, here the Telnet stub, with port 7300.
    w->Command1_Click();
    QVERIFY(w->isListening());
    w->chkDX->setChecked(true);
    linkLog.clear();
    choose("None");
    // Choosing "None" closes TNC and Telnet in that order. AGW is not closed by this choice,
    // though Close Port closes it.
    QCOMPARE(linkLog, (QStringList {"TNC close", "Telnet close"}));
    QVERIFY(!w->isListening());
    // The chkDX check is cleared as the link closes.
    QVERIFY(!w->chkDX->isChecked());
    // "None" keeps the caption of the link before it, greyed.
    QCOMPARE(w->Label6->text(), QString("Type text to send and press enter:"));
    QVERIFY(!enabled("Label6"));
}

void TestSpottingSetup::helpForTheChosenLink()
{
    load();
    // Traffic in the box before the choice; the exact comparison below shows the help replaces it.
    w->appendReceived("old traffic\r\n");
    choose("Telnet");
    const QString closing
        = "When you have configured your DX spotting options, click Open to initiate the communication.  "
          "Then "
          "click Done to return to the main form.\r\n\r\n"
          "If the list is being displayed on the main form, you can click on it to quickly return to this "
          "form.  "
          "To return the main form to the original display, select None from the spotting options.\r\n\r\n";
    QCOMPARE(w->receiveText().text(),
        "If you have an Internet connection (either telephone line or high speed), the Telnet option is very "
        "easy to implement.  Just connect to the Internet by your regular ISP and click Open on this form.  "
        "Type your call sign when prompted and press enter.\r\n\r\n"
            + closing);
    // The caret is put at 1, near the start, so the box shows the help from its beginning.
    QCOMPARE(w->receiveText().caret(), 1);

    choose("TNC");
    QVERIFY(w->receiveText().text().startsWith("To use a Packet TNC, you will have to check your modem"));
    QVERIFY(w->receiveText().text().contains("Use either Crtl C or the Esc key"));
    // The TNC help ends with the same closing text as Telnet, plus one more paragraph.
    QVERIFY(w->receiveText().text().endsWith(
        closing + "This code was developed and tested with a Kantronics KPC3+ TNC.\r\n\r\n"));

    choose("AGW Packet Engine");
    QVERIFY(w->receiveText().text().contains(
        "- Download the freely available software from \r\n\r\nThe file to download is AGWPE.zip."));
    QVERIFY(w->receiveText().text().contains(":C Tesmar     or to disconnect :D\r\n\r\nand press enter"));

    choose("None");
    const QString all = w->receiveText().text();
    QVERIFY(all.startsWith("Use this form to configure your DX spotting options.  After you make"));
    // "None" shows the help of every link together; its paragraph breaks add up to 18.
    QCOMPARE(all.count("\r\n\r\n"), 18); // 4 general, telnet, 2 TNC, 8 AGW, 2 closing, hardware
    QVERIFY(all.indexOf("If you have an Internet") < all.indexOf("To use a Packet TNC"));
    // The parts come in a fixed order: general, Telnet, TNC, AGW.
    QVERIFY(all.indexOf("To use a Packet TNC") < all.indexOf("This program will also interface"));
    QVERIFY(
        all.endsWith(closing + "This code was developed and tested with a Kantronics KPC3+ TNC.\r\n\r\n"));

    // The box shows the beginning of the help.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_VERIFY(w->txtUnProcessed->toPlainText().startsWith("Use this form"));
    // Shown, the box is scrolled to the top, which agrees with the caret near the start.
    QCOMPARE(w->txtUnProcessed->verticalScrollBar()->value(), 0);
}

void TestSpottingSetup::closePort()
{
    load();
    useStubLinks();
    choose("AGW Packet Engine");
    w->appendReceived("traffic");
    linkLog.clear();
    // Nothing open: nothing happens.
    w->Command2_Click();
    QCOMPARE(w->receiveText().text().right(7), QString("traffic"));
    QCOMPARE(linkLog, QStringList {});

    w->Command1_Click();
    // The timer is turned on by hand here, so the close can be seen turning it off.
    w->Timer1->setEnabled(true);
    w->appendReceived("traffic");
    linkLog.clear();
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QVERIFY(!w->isListening());
    QVERIFY(!w->Timer1->isEnabled());
    QVERIFY(w->receiveText().text().endsWith("traffic\r\n\r\n** Port Closed **"));
    // Close Port closes every link in this order, not just the chosen AGW link. It ends the
    // received text with a blank line and "** Port Closed **".
    QCOMPARE(linkLog, (QStringList {"TNC close", "Telnet close", "AGW Packet Engine close"}));
}

void TestSpottingSetup::serialOptionClosesAnOpenLink()
{
    load();
    useStubLinks();
    choose("TNC");
    w->Command1_Click();
    QVERIFY(w->isListening());
    // Clicking a serial option while the TNC is open closes the link, as its settings no longer
    // match.
    option("optBaud48")->click();
    QVERIFY(!w->isListening());
    QVERIFY(w->receiveText().text().endsWith("** Port Closed **"));
}

void TestSpottingSetup::doneSavesLaysOutAndHides_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("list");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QByteArray>("file");
    // The last three values of the file are the command-mode character, the telnet port and the
    // host. "#TRUE#" records the list display and "#FALSE#" the band map.
    QTest::newRow("Telnet and the list")
        << "Telnet" << true << true
        << QByteArray("\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"Telnet\"\r\n0\r\n0\r\n0\r\n#TRUE#\r\n"
                      "\"\"\r\n\"7300\"\r\n\"dx.example.net\"\r\n");
    // With no link chosen, the link's value is saved empty and nothing is opened, yet Done still
    // asks for a layout.
    QTest::newRow("no link chosen: nothing opens")
        << "" << false << false
        << QByteArray("\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"\"\r\n0\r\n0\r\n0\r\n#FALSE#\r\n"
                      "\"\"\r\n\"7300\"\r\n\"dx.example.net\"\r\n");
    // "None" is saved by name but opens nothing.
    QTest::newRow("None") << "None" << false << false
                          << QByteArray(
                                 "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"None\"\r\n0\r\n0\r\n0\r\n"
                                 "#FALSE#\r\n\"\"\r\n\"7300\"\r\n\"dx.example.net\"\r\n");
}

void TestSpottingSetup::doneSavesLaysOutAndHides()
{
    QFETCH(QString, link);
    QFETCH(bool, list);
    QFETCH(bool, opened);
    QFETCH(QByteArray, file);
    load();
    useStubLinks();
    if (!link.isEmpty())
        choose(link);
    // Host and port are set for every row, so all three files end with the same two values.
    w->txtTelnetHost->setText("dx.example.net");
    w->txtTelnetPort->setText("7300");
    (list ? w->OptList : w->OptBand)->setChecked(true);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    linkLog.clear();

    QTest::mouseClick(w->cmdDone, Qt::LeftButton);
    QCOMPARE(fx->readFile("PackSpot.txt"), file);
    // Done also saves the preferences file.
    QVERIFY(!fx->readFile("nspref.txt").isEmpty());
    // One layout request that names the link and the display choice.
    QCOMPARE(resized, (QList<QPair<QString, bool>> {{link, list}}));
    QVERIFY(!w->isVisible());
    QCOMPARE(w->isListening(), opened);
    // Only the Telnet row opens its link through Done.
    QCOMPARE(linkLog.contains("Telnet open"), opened);

    // Done again with the link open does not open it again.
    linkLog.clear();
    w->show();
    QTest::mouseClick(w->cmdDone, Qt::LeftButton);
    // A second Done does not open an already open link again.
    QVERIFY(!linkLog.contains("Telnet open"));
    // It still asks for the layout again.
    QCOMPARE(resized.size(), 2);
}

void TestSpottingSetup::doneWithoutPreferencesSavedStops()
{
    load();
    choose("Telnet");
    // Preferences that fail to save stop Done before anything else happens.
    form->procedures().SavePref = [] { return false; };
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::mouseClick(w->cmdDone, Qt::LeftButton);
    // Nothing is written, no layout is asked for, and the window stays shown.
    QVERIFY(!QFile::exists(fx->path("PackSpot.txt")));
    QVERIFY(resized.isEmpty());
    QVERIFY(w->isVisible());
}

namespace {

// "PackSpot.txt" of a telnet link to 127.0.0.1, as Done writes it.
QByteArray telnetSettings(const QString& port)
{
    // The file as restoreSettings reads it: four serial values, the port number, power, the link
    // name, three more numbers, the display choice, then the character, port and host.
    return "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"Telnet\"\r\n0\r\n0\r\n0\r\n#FALSE#\r\n"
           "\"\"\r\n\""
        + port.toLatin1() + "\"\r\n\"127.0.0.1\"\r\n";
}

// "PackSpot.txt" of a TNC on serial port 3 with a command-mode character.
QByteArray tncSettings(const QString& hex)
{
    // 9600 baud, no parity, 8 data bits, 1 stop bit, port 3, power "N", TNC, band map. `hex` goes
    // in the character field, unchanged.
    return "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n3\r\n\"N\"\r\n\"TNC\"\r\n0\r\n1\r\n0\r\n#FALSE#\r\n\""
        + hex.toLatin1() + "\"\r\n\"\"\r\n\"\"\r\n";
}

// The exact refusal texts; the tests compare the prompts word for word.
const QString kTelnetPortRefused = "Telnet Port must be a whole number from 1 to 65535.";
const QString kHexRefused = "TNC cmd mode hex character must be one or two hexadecimal digits, such as 03.";

} // namespace

void TestSpottingSetup::telnetPortMustBeAPort_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button"); // what the operator clicks then
    QTest::addColumn<bool>("taken");
    QTest::newRow("letters, Open Port") << "abc"
                                        << "Command1" << false;
    QTest::newRow("0, Open Port") << "0"
                                  << "Command1" << false;
    // 70000 is above the highest port, 65535.
    QTest::newRow("70000, Open Port") << "70000"
                                      << "Command1" << false;
    QTest::newRow("empty, Open Port") << ""
                                      << "Command1" << false;
    // A port must be a whole number, so "80.5" is refused.
    QTest::newRow("a fraction, Open Port") << "80.5"
                                           << "Command1" << false;
    // Done refuses the same way as Open Port while the link is open.
    QTest::newRow("letters, Done while the link is open") << "abc"
                                                          << "cmdDone" << false;
    QTest::newRow("0, Done while the link is open") << "0"
                                                    << "cmdDone" << false;
    // A valid port that differs from the saved one: the link should move to it.
    QTest::newRow("the other cluster's port, Open Port") << "(other)"
                                                         << "Command1" << true;
    QTest::newRow("the other cluster's port, Done") << "(other)"
                                                    << "cmdDone" << true;
    // The box keeps it all: a box that cut it to five characters took a
    // port nobody typed.
    QTest::newRow("the other cluster's port after a blank, Open Port") << " (other)"
                                                                       << "Command1" << true;
    QTest::newRow("the other cluster's port after a blank, Done") << " (other)"
                                                                  << "cmdDone" << true;
}

void TestSpottingSetup::telnetPortMustBeAPort()
{
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(bool, taken);
    // Two listening fake clusters: the saved file points at `cluster`, and `other` is the port the
    // operator may move to.
    testing::FakeCluster cluster, other;
    QVERIFY(cluster.isListening() && other.isListening());
    const QString earlier = QString::number(cluster.port());
    // Rows name the second cluster by a marker, because its port is known only at run time.
    typed.replace("(other)", QString::number(other.port()));
    const QByteArray saved = telnetSettings(earlier);
    fx->writeFile("PackSpot.txt", saved);
    load();
    // Loading opens the saved link at once, before the window is even shown.
    QTRY_VERIFY(cluster.hasClient());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY(w->isListening());

    typeOver(w->txtTelnetPort, typed);
    QTest::mouseClick(w->control<QPushButton>(button), Qt::LeftButton);

    if (taken) {
        QCOMPARE(fx->prompts.messageTexts(), QStringList {});
        // The box keeps the text exactly as typed, with any leading blank.
        QCOMPARE(w->txtTelnetPort->text(), typed);
        QVERIFY(w->isListening());
        if (button == "Command1") {
            // Open Port moves the link to the other cluster before Done is clicked.
            QTRY_VERIFY(other.hasClient());
            QTest::mouseClick(w->cmdDone, Qt::LeftButton);
        }
        QVERIFY(!w->isVisible());
        // The saved port is the typed text verbatim, blank included.
        QCOMPARE(fx->readFile("PackSpot.txt"), telnetSettings(typed));
        return;
    }
    // Refused, naming the field: the earlier port is back in the box, the
    // link it opened runs on, and nothing was written.
    QCOMPARE(fx->prompts.messageTexts(), QStringList {kTelnetPortRefused});
    // The prompt's title names what is wrong.
    QCOMPARE(fx->prompts.records.first().title, QString("Invalid setting."));
    // The refused text is replaced by the port the open link uses.
    QCOMPARE(w->txtTelnetPort->text(), earlier);
    QVERIFY(w->isListening());
    // No attempt to open was started, and the first cluster saw one connection only.
    QVERIFY(!w->receiveText().text().contains("** Attempting to Open Port **"));
    QVERIFY(w->isVisible());
    // Refusal writes nothing.
    QCOMPARE(fx->readFile("PackSpot.txt"), saved);
    QCOMPARE(cluster.connections(), 1);
    QVERIFY(cluster.hasClient());

    // Done now keeps the earlier port.
    QTest::mouseClick(w->cmdDone, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    // The file still holds the earlier port, equal to what was saved before.
    QCOMPARE(fx->readFile("PackSpot.txt"), saved);
    // Done after the refusal raises no second prompt.
    QCOMPARE(fx->prompts.records.size(), 1);
}

void TestSpottingSetup::enterOpensNoLinkWithARefusedPort()
{
    testing::FakeCluster cluster;
    QVERIFY(cluster.isListening());
    const QString earlier = QString::number(cluster.port());
    fx->writeFile("PackSpot.txt", telnetSettings(earlier));
    load();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The link is closed first, so that Enter has a closed link to open.
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QVERIFY(!w->isListening());
    typeOver(w->txtTelnetPort, "abc");

    // Enter in the send box opens the closed link first; refused, the line
    // waits in the box for a port that works.
    QTest::mouseClick(w->txtSent, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), w->txtSent);
    testing::typeKeys(w->windowHandle(), "SH/DX{Enter}");

    // Enter meets the same refusal as Open Port, and the earlier port comes back.
    QCOMPARE(fx->prompts.messageTexts(), QStringList {kTelnetPortRefused});
    QCOMPARE(w->txtTelnetPort->text(), earlier);
    QVERIFY(!w->isListening());
    // The typed line is neither sent nor cleared; it waits in the send box.
    QCOMPARE(w->txtSent->text(), QString("SH/DX"));
    // Nothing was sent over a link that is not open.
    QVERIFY(!w->receiveText().text().contains("Connection not yet established"));
}

void TestSpottingSetup::tncCommandCharacterMustBeHex_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::newRow("letters that are no hex digits") << "zz" << false;
    // Both characters must be hex digits: one bad digit refuses the whole value.
    QTest::newRow("one good digit, one bad") << "3g" << false;
    QTest::newRow("empty") << "" << false;
    // Accepted: "1B" is two hex digits.
    QTest::newRow("1B, the Esc character") << "1B" << true;
}

void TestSpottingSetup::tncCommandCharacterMustBeHex()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    testing::PseudoTerminal tnc;
    const QByteArray saved = tncSettings("03");
    QVERIFY(showOverATnc(tnc, saved));
    // The saved TNC on port 3 is open as soon as the window is shown.
    QVERIFY(w->isListening());

    typeOver(w->txtHex, typed);
    QTest::mouseClick(w->Command1, Qt::LeftButton);

    if (taken) {
        QCOMPARE(fx->prompts.messageTexts(), QStringList {});
        QVERIFY(w->isListening());
        QTest::mouseClick(w->cmdDone, Qt::LeftButton);
        // The typed character is saved in place of "03".
        QCOMPARE(fx->readFile("PackSpot.txt"), tncSettings(typed));
        return;
    }
    QCOMPARE(fx->prompts.messageTexts(), QStringList {kHexRefused});
    // Refused, the box shows "03" again; the link stays open and Done saves the file as it was.
    QCOMPARE(w->txtHex->text(), QString("03"));
    QVERIFY(w->isListening());
    QTest::mouseClick(w->cmdDone, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(fx->readFile("PackSpot.txt"), saved);
}

void TestSpottingSetup::aCharacterRefusedOnTheWaySpendsNoDone_data()
{
    QTest::addColumn<QString>("how"); // what takes the operator out of the box
    QTest::newRow("Done by a screen reader, the focus staying in the box") << "reader";
    // A key moves the focus to its button on its way to pressing it.
    QTest::newRow("Done by its key") << "alt+d";
    QTest::newRow("Spot Last by its key") << "alt+s";
}

void TestSpottingSetup::aCharacterRefusedOnTheWaySpendsNoDone()
{
    // A command-mode character that cannot work is refused on the way out
    // of its box, before anything is saved, and 03 is back. The press that
    // met the refusal runs nothing: the keys typed next go on into the box,
    // and the one click on Done after saves what he sees.
    QFETCH(QString, how);
    testing::PseudoTerminal tnc;
    const QByteArray saved = tncSettings("03");
    QVERIFY(showOverATnc(tnc, saved));
    typeOver(w->txtHex, "zz");
    // Counts Spot Last presses, which must stay at 0: the refused press must run nothing.
    QSignalSpy spotLast(w->Command3, &QPushButton::clicked);
    if (how == "reader")
        QVERIFY(testing::pressAsScreenReader(w->cmdDone));
    else
        QTest::keyClick(w->windowHandle(), how == "alt+d" ? Qt::Key_D : Qt::Key_S, Qt::AltModifier);
    // Waited for, because the refusal may come after the key or screen reader press has been
    // handled.
    QTRY_COMPARE(fx->prompts.messageTexts(), QStringList {kHexRefused});
    // A screen reader's press shows the button down a moment first.
    QTRY_VERIFY(!w->cmdDone->isDown());
    QCOMPARE(w->txtHex->text(), QString("03"));
    // The focus goes back to the hex box, so the next keys go into it.
    QCOMPARE(QApplication::focusWidget(), w->txtHex);
    testing::typeKeys(w->windowHandle(), "1B");
    // Typing "1B" gives exactly "1B", so the restored "03" is replaced by the next keys.
    QCOMPARE(w->txtHex->text(), QString("1B"));
    QCOMPARE(spotLast.count(), 0);
    // Spot Last would have filled the send box; it stays empty.
    QCOMPARE(w->txtSent->text(), QString());
    QVERIFY2(w->isVisible(), "the operator sees the earlier value back before anything is saved");
    // Nothing has been saved yet.
    QCOMPARE(fx->readFile("PackSpot.txt"), saved);

    QTest::mouseClick(w->cmdDone, Qt::LeftButton);
    QTRY_VERIFY2(!w->isVisible(), "one click on Done saves and hides the window");
    QCOMPARE(fx->readFile("PackSpot.txt"), tncSettings("1B"));
    // The one refusal is the only prompt in the whole run.
    QCOMPARE(fx->prompts.records.size(), 1);
}

void TestSpottingSetup::aTncOpensWhateverItsCharacterHolds_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QByteArray>("escSends");
    // An empty character, as the window holds it when there is no file: Esc sends nothing.
    QTest::newRow("empty, as the window holds it without a file") << "" << QByteArray();
    // Not two hex digits, so Esc sends nothing, yet the link still opens.
    QTest::newRow("&H03, no two hexadecimal digits") << "&H03" << QByteArray();
    // "03" makes Esc send the single byte 0x03.
    QTest::newRow("03") << "03" << QByteArray("\x03");
    QTest::newRow("FF, the highest") << "FF" << QByteArray("\xff");
}

void TestSpottingSetup::aTncOpensWhateverItsCharacterHolds()
{
    // The character matters to the command-mode key alone: the link opens
    // as saved, at loading, by Open Port and by Done, without a word.
    QFETCH(QString, hex);
    QFETCH(QByteArray, escSends);
    testing::PseudoTerminal tnc;
    tnc.becomePort(3);
    const QByteArray saved = tncSettings(hex);
    fx->writeFile("PackSpot.txt", saved);
    // Ctrl+D on the main window loads and shows the spotting window. `w` is then taken from the
    // main window's loaded windows.
    QTest::keyClick(form->windowHandle(), Qt::Key_D, Qt::ControlModifier);
    w = qobject_cast<spots::PacketSpotfrm*>(form->loadedWindow("PacketSpotfrm"));
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY(w->isListening());
    // Opening at loading also starts the timer.
    QVERIFY(w->Timer1->isEnabled());
    QCOMPARE(w->txtHex->text(), hex);
    QTRY_COMPARE(QApplication::focusWidget(), w->txtSent);
    // Esc in the send box sends the command-mode character to the TNC. The pseudo-terminal reads
    // it for 200 ms.
    QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
    QCOMPARE(tnc.readFor(200), escSends);

    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QVERIFY(!w->isListening());
    // Open Port also opens without complaint, whatever the character holds.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QVERIFY(w->isListening());
    QVERIFY(w->Timer1->isEnabled());
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    // Done reopens the link that Close Port shut, even with the window hidden.
    QTest::mouseClick(w->cmdDone, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(w->isListening());
    QVERIFY(w->Timer1->isEnabled());
    // No prompt at any step, and the file stays as saved.
    QCOMPARE(fx->prompts.messageTexts(), QStringList {});
    QCOMPARE(fx->readFile("PackSpot.txt"), saved);
}

void TestSpottingSetup::aRefusedPortGivesWayToTheOneTheLinkUses_data()
{
    // Each row opens the link on the new port by a different path, before the bad port is typed.
    QTest::addColumn<bool>("byEnter"); // the link opened by Enter in the send box, not by Open Port
    QTest::newRow("Open Port") << false;
    QTest::newRow("Enter in the send box, the link closed") << true;
}

void TestSpottingSetup::aRefusedPortGivesWayToTheOneTheLinkUses()
{
    QFETCH(bool, byEnter);
    testing::FakeCluster cluster, other;
    QVERIFY(cluster.isListening() && other.isListening());
    fx->writeFile("PackSpot.txt", telnetSettings(QString::number(cluster.port())));
    load();
    QTRY_VERIFY(cluster.hasClient());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    if (byEnter) {
        // Enter in the send box opens only a closed link, so this row closes the link first.
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QVERIFY(!w->isListening());
    }
    const QString used = QString::number(other.port());
    typeOver(w->txtTelnetPort, used);
    if (byEnter) {
        QTest::mouseClick(w->txtSent, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), w->txtSent);
        testing::typeKeys(w->windowHandle(), "SH/DX{Enter}");
    } else {
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }
    // The link now runs to the second cluster's port.
    QTRY_VERIFY(other.hasClient());

    // Mistyped, the port goes back to the one the link is using, and Done
    // saves that one.
    QTest::mouseClick(w->txtSent, Qt::LeftButton);
    // "8o8o" has letters, so it is refused.
    typeOver(w->txtTelnetPort, "8o8o");
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QCOMPARE(fx->prompts.messageTexts(), QStringList {kTelnetPortRefused});
    // The box goes back to the port the link uses now, not the saved one.
    QCOMPARE(w->txtTelnetPort->text(), used);
    QVERIFY(w->isListening());
    QTest::mouseClick(w->cmdDone, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    // Done saves the port in use.
    QCOMPARE(fx->readFile("PackSpot.txt"), telnetSettings(used));
}

void TestSpottingSetup::aSavedPortThatCannotWorkIsToldOnceAndKept()
{
    // Port 0 is outside 1 to 65535.
    const QByteArray saved = telnetSettings("0");
    fx->writeFile("PackSpot.txt", saved);
    load();
    // Told where the window opens, once; the saved port stays in sight
    // for the operator to mend.
    QCOMPARE(fx->prompts.messageTexts(), QStringList {kTelnetPortRefused});
    // The bad port stays in the box for the operator to correct.
    QCOMPARE(w->txtTelnetPort->text(), QString("0"));
    // No link was opened or even tried.
    QVERIFY(!w->isListening());
    QVERIFY(!w->receiveText().text().contains("** Attempting to Open Port **"));

    // Done opens no link with it and saves nothing.
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(w->cmdDone, Qt::LeftButton);
    // Done is refused with the same port, so the window stays.
    QVERIFY(w->isVisible());
    QCOMPARE(w->txtTelnetPort->text(), QString("0"));
    // The file is unchanged.
    QCOMPARE(fx->readFile("PackSpot.txt"), saved);
}

void TestSpottingSetup::restoreSettings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("listRow");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("list");
    QTest::addColumn<QStringList>("boxes"); // hex, port, host
    QTest::addColumn<QString>("usable");
    // True when the receive text starts with one of the two opening messages. The tests do not
    // check whether the link then connects.
    QTest::addColumn<bool>("opened"); // the saved link's opening was tried
    const QStringList designed {
        "optComm_0", "optBaud192", "optParityNone", "optData8", "optStop1", "optPowerNone", "Option1"};
    // Each serial value is taken from the file: port 3 selects optComm_2, "R" selects RTS power
    // and the ninth value 2 selects Option2. The TNC presets do not replace them.
    QTest::newRow("a saved TNC keeps its settings, not the presets")
        << QByteArray(
               "\"4800\"\r\n\"E\"\r\n\"7\"\r\n\"2\"\r\n3\r\n\"R\"\r\n\"TNC\"\r\n0\r\n2\r\n0\r\n#TRUE#\r\n"
               "\"1B\"\r\n\"\"\r\n\"\"\r\n")
        << "TNC" << 1
        << QStringList {"optComm_2", "optBaud48", "optParityEven", "optData7", "optStop2", "optPowerRTS",
               "Option2"}
        << true << QStringList {"1B", "", ""} << "TNC" << true;
    // The name stays in its saved case as the transport, yet it still selects the Telnet row and
    // layout. "9600  " with trailing blanks still selects 9600, "n" selects no parity and port 1
    // selects optComm_0.
    QTest::newRow("link name in other case; baud with trailing blanks") << QByteArray(
        "\"9600  \"\r\n\"n\"\r\n\"8\"\r\n\"1\"\r\n1\r\n\"N\"\r\n\"tELNET\"\r\n0\r\n1\r\n0\r\n#FALSE#\r\n"
        "\"03\"\r\n\"1\"\r\n\"127.0.0.1\"\r\n") << "tELNET" << 2
                                                                        << QStringList {"optComm_0",
                                                                               "optBaud96", "optParityNone",
                                                                               "optData8", "optStop1",
                                                                               "optPowerNone", "Option1"}
                                                                        << false
                                                                        << QStringList {"03", "1",
                                                                               "127.0.0.1"}
                                                                        << "Telnet" << true;
    // Leading blanks make the baud match no option, so no baud stays checked; port 2 selects
    // optComm_1.
    QTest::newRow("baud with leading blanks selects no baud; handshake 7 none") << QByteArray(
        "\"  9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n2\r\n\"N\"\r\n\"AGW Packet Engine\"\r\n0\r\n7\r\n0\r\n"
        "#FALSE#\r\n\"\"\r\n\"\"\r\n\"\"\r\n") << "AGW Packet Engine" << 3
                                                                                << QStringList {"optComm_1",
                                                                                       "optParityNone",
                                                                                       "optData8", "optStop1",
                                                                                       "optPowerNone",
                                                                                       "Option1"}
                                                                                << false
                                                                                << QStringList {"", "", ""}
                                                                                << "AGW" << true;
    // Port 0 applies no serial value at all, while the rest of the file is restored and opened.
    QTest::newRow("port 0 (never applied): serial options as designed, the telnet link opens")
        << QByteArray("\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"Telnet\"\r\n0\r\n0\r\n0\r\n#TRUE#\r\n"
                      "\"\"\r\n\"1\"\r\n\"127.0.0.1\"\r\n")
        << "Telnet" << 2 << designed << true << QStringList {"", "1", "127.0.0.1"} << "Telnet" << true;
    // The highest port opens even with a leading blank, and the box keeps the blank.
    QTest::newRow("the highest port, saved with a blank before it: the telnet link opens")
        << QByteArray("\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"Telnet\"\r\n0\r\n0\r\n0\r\n#TRUE#\r\n"
                      "\"\"\r\n\" 65535\"\r\n\"127.0.0.1\"\r\n")
        << "Telnet" << 2 << designed << true << QStringList {"", " 65535", "127.0.0.1"} << "Telnet" << true;
    // Reading stops at the control byte. The link name already read stays as the transport, but no
    // list row is selected, the boxes stay empty and nothing is enabled or opened.
    QTest::newRow("a control byte in the host ends the file there: nothing restored or opened") << QByteArray(
        "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"Telnet\"\r\n0\r\n0\r\n0\r\n#TRUE#\r\n"
        "\"\"\r\n\"1\"\r\n\"127.0.0.\x1b"
        "1\"\r\n") << "Telnet" << -1 << designed << false << QStringList {"", "", ""} << "" << false;
    // Port 11 stops the restore for a TNC. The list row, the display choice and the character are
    // already restored, but the serial values stay as designed, no link control is enabled and
    // nothing opens.
    QTest::newRow("port 11 with a TNC: restoring stops, nothing opens") << QByteArray(
        "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n11\r\n\"N\"\r\n\"TNC\"\r\n0\r\n3\r\n0\r\n#TRUE#\r\n"
        "\"03\"\r\n\"\"\r\n\"\"\r\n") << "TNC" << 1 << designed << true << QStringList {"03", "", ""}
                                                                        << "" << false;
    // The file ends after nine values: only the transport is kept.
    QTest::newRow("a short file restores nothing of the window")
        << QByteArray("\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n1\r\n\"N\"\r\n\"Telnet\"\r\n0\r\n3\r\n")
        << "Telnet" << -1 << designed << false << QStringList {"", "", ""} << "" << false;
    // "maybe" is neither #TRUE# nor #FALSE#, so restoring stops there, as with a short file.
    QTest::newRow("a display choice that is no truth value") << QByteArray(
        "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n1\r\n\"N\"\r\n\"Telnet\"\r\n0\r\n3\r\n0\r\n\"maybe\"\r\n"
        "\"03\"\r\n\"7300\"\r\n\"h\"\r\n") << "Telnet" << -1 << designed
                                                             << false << QStringList {"", "", ""} << ""
                                                             << false;
    // No file: every value as designed and nothing opens.
    QTest::newRow("no file") << QByteArray() << "" << -1 << designed << false << QStringList {"", "", ""}
                             << "" << false;
}

void TestSpottingSetup::restoreSettings()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, transport);
    QFETCH(int, listRow);
    QFETCH(QStringList, options);
    QFETCH(bool, list);
    QFETCH(QStringList, boxes);
    QFETCH(QString, usable);
    QFETCH(bool, opened);
    // Whatever the links do when the saved one opens, they find a device
    // and no engine.
    testing::PseudoTerminal tnc;
    tnc.becomePort(3);
    // The AGW engine address points at local port 1, where nothing answers.
    qputenv("QUENDA_AGW", "127.0.0.1:1");
    if (!file.isEmpty())
        fx->writeFile("PackSpot.txt", file);
    load();
    QCOMPARE(w->SpotTransport, transport);
    QCOMPARE(
        w->List1->selectedItems().isEmpty() ? -1 : w->List1->row(w->List1->selectedItems().first()), listRow);
    QCOMPARE(selectedOptions(), options);
    QCOMPARE(w->OptList->isChecked(), list);
    QCOMPARE(w->OptBand->isChecked(), !list);
    QCOMPARE((QStringList {w->txtHex->text(), w->txtTelnetPort->text(), w->txtTelnetHost->text()}), boxes);
    // The controls each layout must enable; any other value means none.
    const QStringList expected = usable == "TNC" ? kEveryLink + kTncOnly
        : usable == "Telnet"                     ? kEveryLink + kTelnetOnly
        : usable == "AGW"                        ? kEveryLink
                                                 : QStringList {};
    for (const QString& c : kEveryLink + kTncOnly + kTelnetOnly)
        QVERIFY2(enabled(c) == expected.contains(c), qPrintable(c));
    // The loading flag is cleared after every load, however far the restore got.
    QVERIFY(!w->SpotLoading);
    // The chkDX check is never restored.
    QVERIFY(!w->chkDX->isChecked());
    // Whether the link then opens is the link's business (here no engine
    // and no cluster answer).
    const QString text = w->receiveText().text();
    QCOMPARE(
        text.startsWith("** Attempting to Open Port **") || text.startsWith("Attempting connection to: "),
        opened);
    // Without an attempt, no link is left listening.
    if (!opened)
        QVERIFY(!w->isListening());
}

void TestSpottingSetup::spotLast_data()
{
    QTest::addColumn<QStringList>("contact"); // call, section, frequency; empty: an empty log
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    // The log's MHz becomes kHz with one decimal: 14.025 gives 14025.0, then the call and section,
    // with a trailing blank.
    QTest::newRow("on 14.025") << QStringList {"K1ABC", "CT", "14.025"} << "DX 14025.0 K1ABC CT "
                               << "";
    // 7.0255 MHz gives 7025.5, with no digits lost.
    QTest::newRow("on 7.0255") << QStringList {"W9XYZ", "WI", "7.0255"} << "DX 7025.5 W9XYZ WI "
                               << "";
    // With no usable frequency, "Frequency in kHz" takes its place and is selected.
    QTest::newRow("no frequency") << QStringList {"K1ABC", "CT", ""} << "DX Frequency in kHz K1ABC CT "
                                  << "Frequency in kHz";
    QTest::newRow("frequency no number")
        << QStringList {"K1ABC", "CT", "14.0x"} << "DX Frequency in kHz K1ABC CT "
        << "Frequency in kHz";
    // A frequency of 0 counts as none.
    QTest::newRow("frequency 0") << QStringList {"K1ABC", "CT", "0"} << "DX Frequency in kHz K1ABC CT "
                                 << "Frequency in kHz";
    // An empty log leaves the call and section empty: three blanks after the frequency words.
    QTest::newRow("empty log") << QStringList {} << "DX Frequency in kHz   "
                               << "Frequency in kHz";
}

void TestSpottingSetup::spotLast()
{
    QFETCH(QStringList, contact);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    logbook::ContactLog& log = logbook::contactLog();
    if (!contact.isEmpty()) {
        // An older contact is logged first, so Spot Last must use the last record, not the first.
        logbook::LogRecord other;
        other.LogCall = "N0OLD";
        other.LogFreq = "21.1";
        log.rows.push_back(other);
        logbook::LogRecord r;
        r.LogCall = contact[0];
        r.LogSec = contact[1];
        r.LogFreq = contact[2];
        log.rows.push_back(r);
        // The count is set to match the two rows.
        log.QSOCount = 2;
    }
    load();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // With no link the send box is disabled until Spot Last enables it.
    QVERIFY2(!w->txtSent->isEnabled(), "no link: the send box is disabled");
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QVERIFY(w->txtSent->isEnabled());
    QCOMPARE(w->txtSent->text(), text);
    QCOMPARE(w->txtSent->selectedText(), selected);
    if (selected.isEmpty())
        QCOMPARE(w->txtSent->cursorPosition(), text.size());
    else
        QCOMPARE(w->txtSent->selectionStart(), 3);
    // The focus ends in the send box.
    QTRY_COMPARE(QApplication::focusWidget(), w->txtSent);
}

void TestSpottingSetup::ctrlZPreparesASpotOfTheLastContact()
{
    logbook::ContactLog& log = logbook::contactLog();
    logbook::LogRecord r;
    r.LogCall = "VE3XYZ";
    r.LogSec = "ON";
    r.LogFreq = "14.025";
    log.rows.push_back(r);
    log.QSOCount = 1;
    // Ctrl+Z on the main window loads and shows the spotting window with the spot already
    // prepared.
    QTest::keyClick(form->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    w = qobject_cast<spots::PacketSpotfrm*>(form->loadedWindow("PacketSpotfrm"));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    // The only record gives the spot, in the same form as Spot Last.
    QCOMPARE(w->txtSent->text(), QString("DX 14025.0 VE3XYZ ON "));
}

// Unlike the reception tests, these show windows and so need a full QApplication.
QTEST_MAIN(TestSpottingSetup)
#include "tst_spotting_setup.moc"
