// The TNC link through the real spotting window: a pseudo-terminal is the
// TNC, so the stream, the command-mode key and the typed lines cross a real
// serial device; the control lines, which a pseudo-terminal lacks, are read
// off a recording port.

#include "log/recent_contacts.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "mainwin/link_marks.h"
#include "platform/keys.h"
#include "spots/packet_spot_window.h"
#include "spots/spot_table.h"
#include "spots/spots.h"
#include "spots/tnc_link.h"
#include "support/fakes.h"
#include "support/key_typing.h"
#include "support/main_window_test.h"
#include "support/modal_closer.h"
#include "support/port_fakes.h"
#include "support/pseudo_terminal.h"
#include "support/spot_lines.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <termios.h>

namespace {

// Serial port number the pseudo-terminal takes in init; chooseTnc ticks radio option "optComm_2"
// for it because the port options are numbered from zero, and the loss messages below name "serial
// port 3".
constexpr int kTncPortNumber = 3;
// The whole receive text after a successful open. openOnPseudoTerminal compares the text exactly,
// so any extra announcement or blank line in the open path fails every test that opens the link.
const QString kOpened = "** Attempting to Open Port **\r\n\r\n** TNC Serial Port Open **\r\n\r\n";

} // namespace

// Each test gets a fresh folder, a shown main window, fake timers and a pseudo-terminal standing
// as serial port 3. Reception advances only when a test fires Timer1 by hand.
class TestTncLink : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void fragmentedLinesAreFiledOnce();
    void streamWithoutLineFeedStaysBounded();
    void commandModeKey_data();
    void commandModeKey();
    void escapeOpensTheClosedLinkAndSends();
    void commandCharacterText_data();
    void commandCharacterText();
    void enterSendsTheLineWithCarriageReturn();
    void portThatCannotBeOpened();
    void failureWhileHiddenShowsTheWindow();
    void controlLines_data();
    void controlLines();
    void changedSettingsReopen();
    void deviceGoneWhileListening();
    void halfLineDoesNotOutliveThePort();
    void lossStaysInSightUntilTheLinkIsBack_data();
    void lossStaysInSightUntilTheLinkIsBack();
    void aLossIsToldOnce_data();
    void aLossIsToldOnce();

private:
    // The TNC link chosen with 9600,N,8,1, no handshaking and no power line.
    void chooseTnc(quint8 handshake = 1, const QString& power = "N");
    // Selects the option of the frame's group as the operator would; with
    // none selected the value the window holds is used.
    void select(const QString& frame, const QString& option);
    [[nodiscard]] bool openOnPseudoTerminal();
    [[nodiscard]] bool showWithFocusInSendBox();
    // Ticks until the receive window holds `text`, or two seconds passed.
    [[nodiscard]] bool tickUntilShown(const QString& text);
    void tick();

    // Owned here and deleted in cleanup. Timer1 only fires when tick or tickUntilShown calls
    // fire(), so the bytes written to the pseudo-terminal stay unread until then.
    testing::FakeTimers* timers = nullptr;
    // Not owned: the window belongs to the main window's child windows, and controlLines replaces
    // it when it unloads and reloads the window.
    spots::PacketSpotfrm* w = nullptr;
    // The device end of the link. Tests that unplug the TNC replace it with a new pseudo-terminal
    // at the same port number.
    std::unique_ptr<testing::PseudoTerminal> tnc;
};

void TestTncLink::init()
{
    newFolder();
    QVERIFY(showWindow());
    timers = new testing::FakeTimers;
    w = form->childWindows().packetSpot();
    tnc = std::make_unique<testing::PseudoTerminal>();
    QVERIFY(tnc->isOpen());
    // From here on, opening serial port 3 reaches this pseudo-terminal rather than a real device.
    tnc->becomePort(kTncPortNumber);
}

void TestTncLink::cleanup()
{
    // The window pointer is dropped first and the windows are closed while the pseudo-terminal and
    // the fake timers still exist; only then do those two go.
    w = nullptr;
    closeAll();
    tnc.reset();
    delete timers;
    timers = nullptr;
}

// Auto-exclusive radio buttons refuse to uncheck the checked one, so exclusivity is switched off
// around setChecked. With it off, an empty or unknown option leaves every button in the frame
// unchecked. For example, select("fraBaud", "") makes the window fall back on TNCBaud.
void TestTncLink::select(const QString& frame, const QString& option)
{
    for (QRadioButton* o : w->control<QGroupBox>(frame)->findChildren<QRadioButton*>()) {
        o->setAutoExclusive(false);
        o->setChecked(o->objectName() == option);
        o->setAutoExclusive(true);
    }
}

// Sets both the radio buttons and the stored fields, so the window finds 9600,N,8,1 whichever of
// the two it reads. Power "D" picks DTR, "R" picks RTS, and any other value picks none.
void TestTncLink::chooseTnc(quint8 handshake, const QString& power)
{
    w->SpotTransport = spots::kTncLink;
    w->ShowTNCControls();
    select("fraPort", QString("optComm_%1").arg(kTncPortNumber - 1));
    select("fraBaud", "optBaud96");
    select("fraParity", "optParityNone");
    select("fraData", "optData8");
    select("fraStop", "optStop1");
    select("fraPower", power == "D" ? "optPowerDTR" : power == "R" ? "optPowerRTS" : "optPowerNone");
    // Only handshakes 1 to 4 have an option. Any other value, such as the 0 in controlLines,
    // selects nothing, so the stored TNCHandshake decides.
    select("Frame1", handshake >= 1 && handshake <= 4 ? QString("Option%1").arg(handshake) : QString());
    w->TNCPort = kTncPortNumber;
    w->TNCBaud = "9600";
    w->TNCParity = "N";
    w->TNCDataBits = "8";
    w->TNCStopBits = "1";
    w->TNCPower = power;
    w->TNCHandshake = handshake;
    // Hexadecimal command character: "03" makes Esc and Ctrl+C send the single byte 3.
    w->control<QLineEdit>("txtHex")->setText("03");
}

bool TestTncLink::openOnPseudoTerminal()
{
    chooseTnc();
    w->Command1_Click();
    // Success needs all three at once: the exact open text, a running Timer1 and a listening link.
    return w->receiveText().text() == kOpened && w->Timer1->isEnabled() && w->isListening();
}

bool TestTncLink::showWithFocusInSendBox()
{
    return testing::showWithFocusIn(w, w->txtSent);
}

// QVERIFY inside a helper only returns from the helper; the failure is still recorded, but the
// calling test goes on.
void TestTncLink::tick()
{
    QVERIFY(timers->find("Timer1")->fire());
}

bool TestTncLink::tickUntilShown(const QString& text)
{
    // Each poll fires Timer1 once, and qWaitFor lets the event loop run between polls. The result
    // is false if the text never shows before qWaitFor gives up.
    return QTest::qWaitFor([&] {
        timers->find("Timer1")->fire();
        return w->receiveText().text().contains(text);
    });
}

void TestTncLink::fragmentedLinesAreFiledOnce()
{
    QVERIFY(openOnPseudoTerminal());
    const QString spot = testing::clusterSpotLine("VE3ABC", "14025.0", "cq ss");
    // The prompt line is 26 bytes with its CR LF. In 7-byte pieces, the piece starting at byte 21
    // carries "ed\r\n" and the first 3 bytes of the spot, so a line end and the next line share
    // one read.
    const QByteArray stream = ("K1ZZ de KB3XYZ connected\r\n" + spot).toLatin1();
    // Pieces that split the prompt, the spot's fields and its line end.
    for (qsizetype at = 0; at < stream.size(); at += 7) {
        QVERIFY(tnc->write(stream.mid(at, 7)));
        tick();
    }
    QVERIFY(tickUntilShown(spot));
    // The newest spot sits in the last slot, 49, of the spot table.
    QCOMPARE(spots::spotTable().SpotCall[49], QString("VE3ABC"));
    QCOMPARE(spots::spotTable().SpotFreq[49], 14.025f);

    // The same spot and the same prompt again, then a new spot.
    const QString next = testing::clusterSpotLine("VE7XYZ", "7025.0");
    // The repeat must not be filed a second time.
    QVERIFY(tnc->write(("K1ZZ de KB3XYZ connected\r\n" + spot + next).toLatin1()));
    QVERIFY(tickUntilShown(next));
    // The receive window still shows the repeated prompt and spot word for word; only the table
    // drops the duplicate.
    QCOMPARE(w->receiveText().text(), kOpened + "K1ZZ de KB3XYZ connected\r\n" + spot + next);
    // One step down for the first spot and a new spot in slot 49, with slot 47 still empty, shows
    // the repeat added no entry.
    QCOMPARE(spots::spotTable().SpotCall[48], QString("VE3ABC"));
    QCOMPARE(spots::spotTable().SpotCall[49], QString("VE7XYZ"));
    QCOMPARE(spots::spotTable().SpotFreq[47], 0.0f);
}

void TestTncLink::streamWithoutLineFeedStaysBounded()
{
    QVERIFY(openOnPseudoTerminal());
    const QByteArray chunk(4096, 'A');
    qsizetype largest = 0;
    // 256 pieces of 4096 bytes.
    for (int n = 0; n < 256; ++n) { // 1 MiB without a line feed
        QVERIFY(tnc->write(chunk));
        tick();
        largest = std::max(largest, w->reception().TNCBuffer().size());
    }
    QVERIFY2(
        largest <= spots::SpotReception::kLineLimit + chunk.size(), qPrintable(QString::number(largest)));
    // An unended run of characters is never shown.
    QCOMPARE(w->receiveText().text(), kOpened);

    // The link still works once a line ends.
    const QString spot = testing::clusterSpotLine("VE3ABC");
    // The CR LF ends the overlong run, so the spot after it is parsed as a line of its own.
    QVERIFY(tnc->write(("\r\n" + spot).toLatin1()));
    QVERIFY(tickUntilShown(spot));
    QCOMPARE(spots::spotTable().SpotCall[49], QString("VE3ABC"));
}

void TestTncLink::commandModeKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QByteArray>("sent");
    // Both keys send the byte set by txtHex in chooseTnc.
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << QByteArray("\x03");
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << QByteArray("\x03");
    // Extra modifiers turn Ctrl+C into an ordinary key, so nothing reaches the TNC.
    QTest::newRow("Ctrl+Shift+C is no command key")
        << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::ShiftModifier) << QByteArray();
    QTest::newRow("Ctrl+Alt+C is no command key")
        << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::AltModifier) << QByteArray();
}

void TestTncLink::commandModeKey()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QByteArray, sent);
    QVERIFY(openOnPseudoTerminal());
    // A sent command key clears this box, so its final state tells whether the key counted as a
    // command.
    w->chkDX->setChecked(true);
    QVERIFY(showWithFocusInSendBox());
    w->txtSent->setText("SH/DX");

    QTest::keyClick(w->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(tnc->readFor(200), sent);
    QCOMPARE(w->chkDX->isChecked(), sent.isEmpty());
    // The command key leaves the typed line unsent and unchanged.
    QCOMPARE(w->txtSent->text(), QString("SH/DX"));
    QVERIFY2(w->isVisible(), "Esc does not close the window");
    QVERIFY(w->isListening());
}

// With the link closed, Esc first opens the port (the open text appears), then sends the byte, and
// focus returns to the send box.
void TestTncLink::escapeOpensTheClosedLinkAndSends()
{
    chooseTnc();
    QVERIFY(!w->isListening());
    QVERIFY(showWithFocusInSendBox());
    QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
    QCOMPARE(tnc->read(1), QByteArray("\x03"));
    QCOMPARE(w->receiveText().text(), kOpened);
    QVERIFY(w->isListening());
    QCOMPARE(QApplication::focusWidget(), w->txtSent);
}

void TestTncLink::commandCharacterText_data()
{
    QTest::addColumn<QString>("text");
    // Only one or two hexadecimal digits, in either case, give a character.
    QTest::addColumn<int>("code"); // -1: no character
    QTest::newRow("03") << "03" << 3;
    QTest::newRow("one digit") << "3" << 3;
    QTest::newRow("upper case") << "1B" << 27;
    QTest::newRow("lower case") << "ff" << 255;
    // "00" gives character 0, which the optional keeps apart from "no character".
    QTest::newRow("00 is character 0") << "00" << 0;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("not hexadecimal") << "G1" << -1;
    QTest::newRow("blank") << " 3" << -1;
    QTest::newRow("sign") << "-3" << -1;
    // A value that does not fit one byte is refused.
    QTest::newRow("three digits") << "100" << -1;
}

void TestTncLink::commandCharacterText()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    const std::optional<char> c = spots::tncCommandCharacter(text);
    QCOMPARE(c.has_value(), code >= 0);
    if (c)
        QCOMPARE(int(quint8(*c)), code);

    // In the window a text that is no character sends nothing and leaves
    // Esc where the send box gets it. (The box takes two characters.)
    if (code >= 0 || text.size() > 2)
        return;
    QVERIFY(openOnPseudoTerminal());
    w->control<QLineEdit>("txtHex")->setText(text);
    int keyCode = platform::key::Escape;
    // Form_KeyDown takes the key code by reference; an unchanged code afterwards is how the test
    // sees the key was not taken.
    w->Form_KeyDown(keyCode, 0);
    QCOMPARE(keyCode, int(platform::key::Escape));
    QCOMPARE(tnc->readFor(100), QByteArray());
}

void TestTncLink::enterSendsTheLineWithCarriageReturn()
{
    QVERIFY(openOnPseudoTerminal());
    QVERIFY(showWithFocusInSendBox());
    testing::typeKeys(w->windowHandle(), "C KB3XYZ{Enter}");
    // Eight typed characters plus the carriage return that Enter adds.
    QCOMPARE(tnc->read(9), QByteArray("C KB3XYZ\r"));
    testing::typeKeys(w->windowHandle(), "{Enter}");
    // Enter on an empty box still sends a lone carriage return.
    QCOMPARE(tnc->read(1), QByteArray("\r"));
    // The send box is cleared after each sent line.
    QCOMPARE(w->txtSent->text(), QString());

    // With the link closed nothing is sent; Enter opens it first.
    w->Command2_Click();
    // Command2_Click closes the link, and its timer stops with it.
    QVERIFY(!w->Timer1->isEnabled());
    testing::typeKeys(w->windowHandle(), "BYE{Enter}");
    QCOMPARE(tnc->read(4), QByteArray("BYE\r"));
    QVERIFY(w->isListening());
}

void TestTncLink::portThatCannotBeOpened()
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    chooseTnc();
    // With the saved settings cleared and no baud option ticked, the window builds its settings
    // from TNCBaud, so the bad text is what reaches the port.
    w->TNCSettings.clear();
    select("fraBaud", "");
    w->TNCBaud = "9600x"; // refused by the port
    bool listeningAtBox = false;
    // Runs while the message box is up, recording the link state at that moment.
    fx->prompts.onMessage = [&](const testing::PromptRecord&) { listeningAtBox = w->isListening(); };

    w->Command1_Click();
    // Exactly one beep and one OK box for the failure.
    QCOMPARE(fx->prompts.beeps, 1);
    QCOMPARE(fx->prompts.records.size(), 1);
    const testing::PromptRecord& box = fx->prompts.records[0];
    QCOMPARE(box.title, QString("Invalid Comm Settings."));
    QCOMPARE(box.text,
        QString("The comm port that you selected for DX Spotting is either in use, invalid or the settings "
                "that you have selected are invalid.  Please select another combination or choose None "
                "for your DX Spot selection."));
    QCOMPARE(box.buttons, platform::MsgButtons::OK);
    // The link still counts as listening while the box shows; it is closed only afterwards.
    QVERIFY(listeningAtBox);
    QCOMPARE(w->receiveText().text(),
        QString("** Attempting to Open Port **\r\n\r\n** Unable to open TNC Serial Port **\r\n\r\n"
                "\r\n\r\n** Port Closed **"));
    QVERIFY(!w->isListening());
    // The other checks after the box show the closed state: Label4 hidden and Timer1 stopped.
    QVERIFY(!w->Label4->isVisible());
    QVERIFY(!w->Timer1->isEnabled());
}

void TestTncLink::failureWhileHiddenShowsTheWindow()
{
    // The window is never shown here.
    chooseTnc();
    select("fraPort", "optComm_8"); // port 9: no device behind it
    // Points serial port 9 at a path that does not exist inside the test folder. The variable is
    // removed right after the click so it cannot reach later tests.
    qputenv("QUENDA_COM9", QDir(fx->dir.path()).filePath("no-such-device").toLocal8Bit());
    testing::ModalCloser closer;
    // Armed before the click so it can close the modal window the failure raises, which would
    // otherwise block the test.
    closer.arm();
    w->Command1_Click();
    qunsetenv("QUENDA_COM9");
    QCOMPARE(closer.seen, 1);
    QCOMPARE(closer.name, QString("PacketSpotfrm"));
    // The spotting window itself comes up modally.
    QVERIFY2(closer.modal, "the window waits for the operator");
    QVERIFY(!w->isListening());
    QVERIFY(!w->Timer1->isEnabled());
    QVERIFY(w->receiveText().text().endsWith("** Port Closed **"));
}

void TestTncLink::controlLines_data()
{
    QTest::addColumn<int>("handshake");
    QTest::addColumn<QString>("power");
    QTest::addColumn<int>("portHandshake");
    QTest::addColumn<bool>("dtr");
    QTest::addColumn<bool>("rts");
    // The window's handshake choices 1 to 4 reach the port as 0 to 3; an unknown 0 also gives 0.
    // The RTS handshakes turn RTS on even without a power line.
    QTest::newRow("none") << 1 << "N" << 0 << false << false;
    QTest::newRow("XON/XOFF") << 2 << "N" << 1 << false << false;
    QTest::newRow("RTS: RTS on without power") << 3 << "N" << 2 << false << true;
    QTest::newRow("RTS OnOff: both handshakes, RTS on") << 4 << "N" << 3 << false << true;
    QTest::newRow("power DTR, no handshake") << 1 << "D" << 0 << true << false;
    QTest::newRow("power RTS") << 2 << "R" << 1 << false << true;
    QTest::newRow("handshake unknown: none") << 0 << "N" << 0 << false << false;
}

void TestTncLink::controlLines()
{
    QFETCH(int, handshake);
    QFETCH(QString, power);
    QFETCH(int, portHandshake);
    QFETCH(bool, dtr);
    QFETCH(bool, rts);
    // Serial ports made while this object exists are recording fakes that keep every open and
    // every DTR and RTS change.
    testing::FakeSerialPorts ports;
    // The window made its port before the fake came; a new window makes one.
    form->childWindows().unload("PacketSpotfrm");
    // The pointer must be fetched again: the unloaded window is gone.
    w = form->childWindows().packetSpot();
    w->show();
    chooseTnc(quint8(handshake), power);

    w->Command1_Click();
    // Exactly one port, made by the new window.
    QCOMPARE(ports.made.size(), 1);
    testing::FakeSerialPort* port = ports.made[0];
    QCOMPARE(port->opens.size(), 1);
    QCOMPARE(port->opens[0].number, kTncPortNumber);
    QCOMPARE(port->opens[0].settings, QString("9600,N,8,1"));
    QCOMPARE(int(port->opens[0].handshake), portHandshake);
    QVERIFY(port->isOpen());
    // The last change of each line is its final state after opening.
    QCOMPARE(port->dtr.last().on, dtr);
    QCOMPARE(port->rts.last().on, rts);
    // Both lines go off before the port opens: a line left on from an
    // earlier opening does not power a TNC that should not be.
    QCOMPARE(port->dtr.first().on, false);
    QCOMPARE(port->rts.first().on, false);
    // Closing the link closes the port.
    w->Command2_Click();
    QVERIFY(!port->isOpen());
}

void TestTncLink::changedSettingsReopen()
{
    QVERIFY(openOnPseudoTerminal());
    // A baud text with trailing blanks, as a settings file may hold it.
    select("fraBaud", "");
    // Trailing blanks must be trimmed before the settings text is built, as the expected
    // "4800,N,8,1" shows.
    w->TNCBaud = "4800  ";
    w->Command1_Click();
    QCOMPARE(w->TNCSettings, QString("4800,N,8,1"));
    // The receive text holds a single open announcement after the reopen.
    QCOMPARE(w->receiveText().text(), kOpened);
    // The terminal's own speed proves the device was set up again at 4800 baud.
    QCOMPARE(tnc->modes().speed, unsigned(B4800));

    // "None" chosen: no port is opened, the old one is let go.
    w->SpotTransport = spots::kNoLink;
    w->Command1_Click();
    // Choosing no link and clicking again releases the TNC port.
    QVERIFY(!dynamic_cast<spots::TncLink*>(w->link(spots::kTncLink))->portOpen());
}

void TestTncLink::deviceGoneWhileListening()
{
    QVERIFY(openOnPseudoTerminal());
    const QString spot = testing::clusterSpotLine("VE3ABC", "14025.0");
    QVERIFY(tnc->write(spot.toLatin1()));
    QVERIFY(tickUntilShown(spot));

    // The TNC is switched off: the operator is told without a tick, on the
    // main window too (the spotting window is mostly hidden), in words of
    // a serial device rather than of a network.
    tnc->hangUp();
    // The loss is noticed through the event loop alone; no timer is fired.
    QTRY_VERIFY(!w->isListening());
    QCOMPARE(w->receiveText().text(),
        kOpened + spot + "** TNC on serial port 3 - its device went away **\r\n\r\n** Port Closed **");
    QCOMPARE(form->view().lblDialog->text(),
        QString("DX spotting stopped: TNC on serial port 3 - its device went away"));
    QVERIFY(!w->Label4->isVisibleTo(w));
    QVERIFY(!w->Timer1->isEnabled());
    QVERIFY(!dynamic_cast<spots::TncLink*>(w->link(spots::kTncLink))->portOpen());
    // Exactly one beep for the loss.
    QCOMPARE(fx->prompts.beeps, 1);
    // A spot filed before the loss stays in the table.
    QCOMPARE(spots::spotTable().SpotCall[49], QString("VE3ABC"));
}

void TestTncLink::halfLineDoesNotOutliveThePort()
{
    QVERIFY(openOnPseudoTerminal());
    // A spot cut off in the middle of its call by the TNC going away.
    const QString whole = testing::spotLineFrom("K1TTT", "7044.0", "K9PA", "CQ", "2100Z");
    // The cut falls right after "K9PA", inside the spotted call.
    const QString half = whole.left(whole.indexOf("K9PA") + 4);
    QVERIFY(tnc->write(half.toLatin1()));
    QVERIFY(QTest::qWaitFor([&] {
        tick();
        // Waits until the half line sits unfiled in the buffer.
        return w->reception().TNCBuffer().endsWith("K9PA");
    }));
    tnc->hangUp();
    QTRY_VERIFY(!w->isListening());

    // Plugged back (a new device at the same port number) and opened again:
    // what comes now starts a line of its own.
    tnc = std::make_unique<testing::PseudoTerminal>();
    QVERIFY(tnc->isOpen());
    tnc->becomePort(kTncPortNumber);
    w->Command1_Click();
    QVERIFY(w->isListening());
    const QString next = testing::clusterSpotLine("VE3ABC", "14025.0");
    // If the old half line had survived, this tail would join it into a whole spot line with the
    // call "K9PART".
    QVERIFY(tnc->write(("RT   CW   2100Z\r\n" + next).toLatin1()));
    QVERIFY(tickUntilShown(next));
    const spots::SpotTable& t = spots::spotTable();
    QCOMPARE(t.SpotCall[49], QString("VE3ABC"));
    // Slot 48 stays empty: the tail line alone was not filed as a spot.
    QCOMPARE(t.SpotCall[48], QString());
    QVERIFY(!w->receiveText().text().contains("K9PART"));
}

void TestTncLink::lossStaysInSightUntilTheLinkIsBack_data()
{
    QTest::addColumn<bool>("list");
    // The notice shows in a label inside the txtDX list when the spot list is used, and in lblDX
    // on the band map otherwise.
    QTest::newRow("spot list") << true;
    QTest::newRow("band map") << false;
}

void TestTncLink::lossStaysInSightUntilTheLinkIsBack()
{
    QFETCH(bool, list);
    // The list columns and the spot layout are set up before the link opens.
    form->recentContacts().CreateListColumns();
    form->spots().calls().PacketResize(spots::kTncLink, list);
    QVERIFY(openOnPseudoTerminal());
    const QString spot = testing::clusterSpotLine("VE3ABC", "14025.0");
    QVERIFY(tnc->write(spot.toLatin1()));
    QVERIFY(tickUntilShown(spot));
    const QString notice = "DX spotting stopped: TNC on serial port 3 - its device went away - no new spots";
    auto listNotice = [&]() -> QString {
        auto* l = form->control<QTreeView>("txtDX")->findChild<QLabel*>("lblSpotLinkLost");
        // An empty result means no notice is in sight: the label is missing or hidden.
        return l && l->isVisibleTo(form) ? l->text() : QString();
    };
    auto shownNotice = [&] { return list ? listNotice() : form->control<QLabel>("lblDX")->text(); };
    QCOMPARE(shownNotice(), QString());

    tnc->hangUp();
    QTRY_VERIFY(!w->isListening());
    const mainwin::LinkMarks& marks = form->linkMarks();
    QVERIFY(marks.isLost(mainwin::StationLink::Spots));
    QVERIFY2(form->windowTitle().contains("DX spotting stopped"), qPrintable(form->windowTitle()));
    QCOMPARE(shownNotice(), notice);
    // The message line goes with the next key; the mark and the notice stay,
    // and so do the spots that came before.
    QVERIFY(testing::showWithFocusIn(form, field("txtCall")));
    type("K1");
    // The key replaces the message line.
    QVERIFY(
        form->view().lblDialog->text() != "DX spotting stopped: TNC on serial port 3 - its device went away");
    QVERIFY(marks.isLost(mainwin::StationLink::Spots));
    QCOMPARE(shownNotice(), notice);
    QCOMPARE(spots::spotTable().SpotCall[49], QString("VE3ABC"));
    if (list)
        QCOMPARE(
            qobject_cast<logbook::SpotListModel*>(form->control<QTreeView>("txtDX")->model())->cellText(0, 0),
            QString("VE3ABC"));

    // Plugged back and opened: the mark and the notice go.
    tnc = std::make_unique<testing::PseudoTerminal>();
    tnc->becomePort(kTncPortNumber);
    w->Command1_Click();
    QVERIFY(w->isListening());
    QVERIFY(!marks.isLost(mainwin::StationLink::Spots));
    QVERIFY(!form->windowTitle().contains("DX spotting stopped"));
    QCOMPARE(shownNotice(), QString());
    // Reopening clears the lost mark, the title text and the notice, and says spotting is running
    // again.
    QCOMPARE(form->view().lblDialog->text(), QString("DX spotting running again."));
}

void TestTncLink::aLossIsToldOnce_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("told");
    // A named cause is passed on as it is.
    QTest::newRow("named") << "TNC on serial port 3 - its device went away"
                           << "TNC on serial port 3 - its device went away";
    QTest::newRow("without a cause") << ""
                                     << "link lost";
    QTest::newRow("only control characters") << "\r\n"
                                             << "link lost";
}

void TestTncLink::aLossIsToldOnce()
{
    QFETCH(QString, cause);
    QFETCH(QString, told);
    spots::Spots& s = form->spots();
    QSignalSpy lost(&s, &spots::Spots::linkLost);
    // A link that keeps failing reports the same loss again and again.
    s.setLinkLost(cause);
    s.setLinkLost(cause);
    QCOMPARE(lost.size(), 1);
    QCOMPARE(lost[0][0].toString(), told);
    QCOMPARE(s.lostLinkNotice(), "DX spotting stopped: " + told + " - no new spots");
    s.setLinkLost("another cause");
    // A different cause counts as a new loss and is told again.
    QCOMPARE(lost.size(), 2);
}

QTEST_MAIN(TestTncLink)
#include "tst_tnc_link.moc"
