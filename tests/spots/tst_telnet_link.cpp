// The telnet cluster link over a real TCP server on 127.0.0.1, through the
// real main window and spotting window: connecting, spots in blocks of any
// cut, typed lines, the errors and their texts, and "PackSpot.txt" bringing
// the link back after a restart.

#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "mainwin/link_marks.h"
#include "platform/timer.h"
#include "spots/packet_spot_window.h"
#include "spots/spot_table.h"
#include "spots/spots.h"
#include "spots/telnet_link.h"
#include "support/key_typing.h"
#include "support/loopback_server.h"
#include "support/main_window_test.h"
#include "support/spot_lines.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Each test gets a fresh folder, a shown main window and a new LoopbackServer from init, and
// cleanup tears them down, so no test sees another's spots, files or connection. Most tests go
// through openTelnet, which takes the spotting window from the main window, picks Telnet, fills
// host and port and clicks Command1. The server then waits for the client and writes blocks. The
// test checks three things: what the window shows, what the server read back, and what filedCalls
// finds in the spot table. The server and w pointers are the state the helpers share; w stays null
// until a test fetches the window.
class TestTelnetLink : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void errorTexts_data();
    void errorTexts();
    void spotsArriveInBlocksOfAnyCut();
    void onlySpotsShownWithDxOnly();
    void controlBytesAreNotShown();
    void typedLineGoesToTheCluster();
    void optionNegotiationIsRefusedAndHidden_data();
    void optionNegotiationIsRefusedAndHidden();
    void typingWhileConnecting();
    void enterKeepsAHalfReceivedSpot_data();
    void enterKeepsAHalfReceivedSpot();
    void refusedConnection();
    void clusterHangsUp();
    void unusablePortOpensNothing_data();
    void unusablePortOpensNothing();
    void restartRestoresAndReconnects();

private:
    // Loads the spotting window, chooses Telnet with the server's address
    // and opens it.
    [[nodiscard]] bool openTelnet(quint16 port);
    QStringList filedCalls() const;
    // The raw received text: control bytes and telnet data arrive here as they came, unlike
    // txtUnProcessed.
    QString received() const { return w->receiveText().text(); }

    // Made anew in init and deleted in cleanup; tests needing a refused or stalled port stop it or
    // use another listener.
    testing::LoopbackServer* server = nullptr;
    // Set by openTelnet or by a test itself; cleanup clears it but never deletes it.
    spots::PacketSpotfrm* w = nullptr;
};

void TestTelnetLink::init()
{
    // A failed QVERIFY returns from init at once, leaving server null; cleanup deletes it either
    // way, and deleting null does nothing.
    newFolder();
    QVERIFY(showWindow());
    server = new testing::LoopbackServer;
    QVERIFY(server->isListening());
}

void TestTelnetLink::cleanup()
{
    // Forgotten before closeAll, which may close the window it points to.
    w = nullptr;
    closeAll();
    delete server;
    server = nullptr;
}

bool TestTelnetLink::openTelnet(quint16 port)
{
    w = form->childWindows().packetSpot();
    w->show();
    // Returns false only when the window never becomes active; in that case nothing is chosen or
    // clicked.
    if (!QTest::qWaitForWindowActive(w))
        return false;
    // value(0) rather than first() gives null instead of asserting when the entry is missing.
    w->List1->setCurrentItem(w->List1->findItems("Telnet", Qt::MatchExactly).value(0));
    w->txtTelnetHost->setText("127.0.0.1");
    w->txtTelnetPort->setText(QString::number(port));
    // A real click, as the operator would make; the caller still has to wait for the server to see
    // the client.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    return true;
}

QStringList TestTelnetLink::filedCalls() const
{
    QStringList calls;
    const spots::SpotTable& t = spots::spotTable();
    // A slot counts as filed when its frequency is non-zero. The list follows index order, and the
    // tests expect the newest spot in slot 49, so it runs oldest to newest.
    for (int i = 0; i < 50; ++i) {
        if (t.SpotFreq[i] != 0)
            calls << t.SpotCall[i];
    }
    return calls;
}

void TestTelnetLink::errorTexts_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("refused") << 10061 << "ERROR: Connection is forcefully rejected.";
    QTest::newRow("reset") << 10054 << "ERROR: The connection is reset by remote side.!";
    // The row name records that 10060 gets the shut-down text, not a timed-out one.
    QTest::newRow("timed out reads as shut down") << 10060 << "ERROR: Socket has been shut down.";
    QTest::newRow("host not found") << 11001 << "ERROR: Authoritative answer: Host not found.";
    QTest::newRow("low number") << 7 << "ERROR: Out of memory.";
    // 10059 lies between known numbers yet gets the generic form, so the lookup is by exact
    // number, not by range.
    QTest::newRow("between the known ones") << 10059 << "Error number 10059";
    QTest::newRow("unknown") << 10092 << "Error number 10092";
}

void TestTelnetLink::errorTexts()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(spots::telnetErrorMessage(number), text);
}

void TestTelnetLink::spotsArriveInBlocksOfAnyCut()
{
    QVERIFY(openTelnet(server->port()));
    // The first text shown before any byte comes from the cluster; the blank line after it is part
    // of the text.
    QCOMPARE(received(), QString("Attempting connection to: 127.0.0.1:%1\r\n\r\n").arg(server->port()));
    QVERIFY(w->isListening());
    QVERIFY(w->Timer1->isEnabled());
    QVERIFY(server->waitForClient());

    // A prompt without a line end is shown as it comes.
    QVERIFY(server->write("login: "));
    QTRY_VERIFY(received().endsWith("login: "));
    // The operator answers; the cluster sends spots at once, with no line
    // end after its prompt.
    QTRY_VERIFY(static_cast<spots::TelnetLink*>(w->link("Telnet"))->Winsock1().isConnected());
    testing::typeKeys(w->windowHandle(), "K1ZZ{Enter}");
    // Six bytes: the four typed characters and the CR LF the link adds.
    QCOMPARE(server->read(6), QByteArray("K1ZZ\r\n"));

    // Two spots in one block: both filed.
    const QString first = testing::clusterSpotLine("K1ABC", "14025.0", "CQ SS");
    const QString second = testing::clusterSpotLine("VE3XYZ", "7030.5", "SS CW");
    QVERIFY(server->write((first + second).toLatin1()));
    QTRY_COMPARE(filedCalls(), (QStringList {"K1ABC", "VE3XYZ"}));
    // The spots follow the prompt with nothing added or removed.
    QVERIFY(received().endsWith("login: " + first + second));

    // A spot cut inside its call: filed once, whole.
    const QString split = testing::clusterSpotLine("W9ABC", "21040.0", "CQ TEST SWEEPSTAKES");
    QVERIFY(server->write(split.left(30).toLatin1()));
    // Shown in the window: taken, and not filed while it is cut.
    QTRY_VERIFY(received().endsWith(split.left(30)));
    // Still two: the cut part is held until the rest of its line comes.
    QCOMPARE(filedCalls().size(), 2);
    QVERIFY(server->write(split.mid(30).toLatin1()));
    QTRY_COMPARE(filedCalls(), (QStringList {"K1ABC", "VE3XYZ", "W9ABC"}));
    const spots::SpotTable& t = spots::spotTable();
    // 21040.0 kHz is filed as 21.04 MHz in slot 49, the newest.
    QCOMPARE(t.SpotFreq[49], 21.04f);
    QVERIFY(t.SpotComment[49].startsWith(" CQ TEST SWEEPSTAKES"));

    // The same spot again is filed again: a cluster does not repeat itself
    // by accident. A spot starts the idle count anew (the timer held, so
    // that a tick of it after the spot cannot hide that).
    w->Timer1->setEnabled(false);
    w->SpotIdleTicks = 3;
    QVERIFY(server->write(first.toLatin1()));
    // Four entries: the repeat of the first spot is filed beside the K1ABC already there, not
    // merged with it.
    QTRY_COMPARE(filedCalls().size(), 4);
    QCOMPARE(w->SpotIdleTicks, 0);
}

void TestTelnetLink::onlySpotsShownWithDxOnly()
{
    QVERIFY(openTelnet(server->port()));
    QVERIFY(server->waitForClient());
    // Checked before any line is written, so every line below is filtered.
    w->chkDX->setChecked(true);
    const QString spot = testing::clusterSpotLine("K1ABC");
    QVERIFY(server->write(("WWV de W0MU: SFI=120\r\n" + spot + "To ALL de K1TTT: hi\r\n").toLatin1()));
    QTRY_COMPARE(filedCalls(), QStringList {"K1ABC"});
    // The spot directly follows the blank line of the connection text: the WWV and talk lines are
    // kept out of the shown text as well as the table.
    QVERIFY(received().endsWith("\r\n\r\n" + spot));
    QVERIFY(!received().contains("WWV"));
}

void TestTelnetLink::controlBytesAreNotShown()
{
    QVERIFY(openTelnet(server->port()));
    QVERIFY(server->waitForClient());
    // A bell, a colour escape, a NUL, a DEL and a C1 byte (0x85) in a
    // greeting and in a spot; the tab and the line ends stay.
    const QByteArray greeting("\a\x1b[31mWelcome\x1b[0m\tto\0 the\x7f node\x85\r\n", 34);
    const QString spot = testing::clusterSpotLine("K1ABC", "14025.0", "CQ\aSS\x1b");
    // The trailing "|" marks that everything before it has been taken in.
    QVERIFY(server->write(greeting + spot.toLatin1() + "|"));
    QTRY_VERIFY(w->txtUnProcessed->toPlainText().endsWith(u'|'));
    QCOMPARE(filedCalls(), QStringList {"K1ABC"});
    const QString shown = w->txtUnProcessed->toPlainText();
    QString spotShown = spot;
    spotShown.remove(u'\a').remove(u'\x1b').remove(u'\r');
    // 27 is the length of the cleaned greeting "[31mWelcome[0m\tto the node\n": only the escape
    // bytes go, the bracket text after them stays, and CR LF becomes one line end. One more is
    // added for the marker.
    QCOMPARE(shown.right(27 + spotShown.size() + 1), "[31mWelcome[0m\tto the node\n" + spotShown + "|");
    // Every character left must be a tab, a line end or printable: no C0 control, no DEL and
    // nothing in 0x80 to 0x9F. A failure prints the code in hex.
    for (const QChar c : shown) {
        const char16_t u = c.unicode();
        QVERIFY2(u == u'\n' || u == u'\t' || (u >= 0x20 && u != 0x7f && !(u >= 0x80 && u <= 0x9f)),
            qPrintable(QString::number(u, 16)));
    }
    // The text itself keeps the bytes as they came.
    QVERIFY(received().contains(QString::fromLatin1(greeting)));
}

void TestTelnetLink::typedLineGoesToTheCluster()
{
    QVERIFY(openTelnet(server->port()));
    QVERIFY(server->waitForClient());
    // Opening the link puts focus in txtSent, so typed keys land there.
    QTRY_COMPARE(QApplication::focusWidget(), w->txtSent);
    QTRY_VERIFY(static_cast<spots::TelnetLink*>(w->link("Telnet"))->Winsock1().isConnected());
    testing::typeKeys(w->windowHandle(), "K1ABC{Enter}");
    QCOMPARE(server->read(7), QByteArray("K1ABC\r\n"));
    // The line is cleared once sent.
    QCOMPARE(w->txtSent->text(), QString());
}

void TestTelnetLink::enterKeepsAHalfReceivedSpot_data()
{
    QTest::addColumn<QString>("before"); // what stands unfinished when Enter is pressed
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("filed");
    // The same spot is cut at different places. The "dx" row lowercases the start, which must
    // still be taken as the start of a spot.
    const QString spot = testing::spotLineFrom("VE3ABC-#", "7025.5", "K1ABC");
    QTest::newRow("prompt left open: closed") << "K1ZZ de N1UR-6 >" << spot << QStringList {"K1ABC"};
    QTest::newRow("spot cut after its D") << spot.left(1) << spot.mid(1) << QStringList {"K1ABC"};
    QTest::newRow("spot cut after dx") << spot.left(2).toLower() << spot.mid(2) << QStringList {"K1ABC"};
    QTest::newRow("spot cut in the frequency") << spot.left(20) << spot.mid(20) << QStringList {"K1ABC"};
}

void TestTelnetLink::enterKeepsAHalfReceivedSpot()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, filed);
    QVERIFY(openTelnet(server->port()));
    QVERIFY(server->waitForClient());
    QTRY_VERIFY(static_cast<spots::TelnetLink*>(w->link("Telnet"))->Winsock1().isConnected());
    // The greeting ends its line, so that before stands alone as the unfinished line when Enter
    // comes.
    QVERIFY(server->write(("Hello K1ZZ\r\n" + before).toLatin1()));
    QTRY_VERIFY(received().endsWith(before));
    testing::typeKeys(w->windowHandle(), "SH/DX{Enter}");
    QCOMPARE(server->read(7), QByteArray("SH/DX\r\n"));
    QVERIFY(server->write(after.toLatin1()));
    QTRY_VERIFY(received().endsWith(after));
    // Filed exactly once: Enter neither cut the unfinished part off as a line of its own nor lost
    // it.
    QCOMPARE(filedCalls(), filed);
    // 7025.5 kHz is filed as 7.0255 MHz in slot 49.
    QCOMPARE(spots::spotTable().SpotFreq[49], 7.0255f);
}

void TestTelnetLink::optionNegotiationIsRefusedAndHidden_data()
{
    QTest::addColumn<QList<QByteArray>>("blocks"); // as the cluster sends them
    QTest::addColumn<QByteArray>("answer"); // what the program sends back
    QTest::addColumn<QString>("shown");
    // The telnet command bytes IAC, WILL, WONT, DO and DONT, and below them the option codes for
    // echo, terminal type and window size.
    const QByteArray iac("\xff"), will("\xfb"), wont("\xfc"), doo("\xfd"), dont("\xfe");
    const QByteArray echo("\x01"), terminalType("\x18"), naws("\x1f");
    // Each DO is answered with WONT and each WILL with DONT, in the order they came.
    QTest::newRow("a cluster's greeting")
        << QList<QByteArray> {iac + doo + terminalType + iac + will + echo + iac + doo + naws + "login: "}
        << iac + wont + terminalType + iac + dont + echo + iac + wont + naws << "login: ";
    QTest::newRow("commands cut between blocks")
        << QList<QByteArray> {"log" + iac, doo, terminalType + "in: " + iac + will, echo}
        << iac + wont + terminalType + iac + dont + echo << "login: ";
    // The sub-negotiation from IAC SB to IAC SE is dropped whole, as is the IAC NOP. IAC IAC
    // stands for one data byte 255, shown as the character 0xFF.
    QTest::newRow("sub-negotiation and no-op skipped, escaped 255 kept") << QList<QByteArray> {"a" + iac
        + "\xfa\x18\x01" + iac + "\xf0" + "b" + iac + "\xf1" + "c" + iac
        + iac} << QByteArray() << QString("abc") + QChar(0xff);
    // A WONT or DONT gets no reply, so both sides never keep answering each other.
    QTest::newRow("refusals are not answered")
        << QList<QByteArray> {iac + wont + echo + iac + dont + naws + "x"} << QByteArray() << "x";
}

void TestTelnetLink::optionNegotiationIsRefusedAndHidden()
{
    QFETCH(QList<QByteArray>, blocks);
    QFETCH(QByteArray, answer);
    QFETCH(QString, shown);
    QVERIFY(openTelnet(server->port()));
    QVERIFY(server->waitForClient());
    const QString before = received();
    // Each block on its own: the next is sent once the link has read this one.
    qsizetype sent = 0, taken = 0;
    const QMetaObject::Connection counting = connect(
        &static_cast<spots::TelnetLink*>(w->link("Telnet"))->Winsock1(), &platform::TcpClient::received, this,
        [&taken](const QByteArray& bytes) { taken += bytes.size(); });
    for (const QByteArray& block : blocks) {
        QVERIFY(server->write(block));
        sent += block.size();
        QTRY_COMPARE(taken, sent);
    }
    // Disconnected here because the lambda holds a reference to the local taken.
    disconnect(counting);
    // The marker shows that everything before it was taken.
    QVERIFY(server->write("|"));
    QTRY_VERIFY(received().endsWith("|"));
    // Exactly before plus shown: no byte of the commands leaks into the text.
    QCOMPARE(received(), before + shown + "|");
    // Rows without an answer skip this read; the K1ZZ read below then shows that nothing was sent
    // for them.
    if (!answer.isEmpty())
        QCOMPARE(server->read(int(answer.size())), answer);
    // Nothing went out but the answers: the typed line comes next.
    QTRY_VERIFY(static_cast<spots::TelnetLink*>(w->link("Telnet"))->Winsock1().isConnected());
    testing::typeKeys(w->windowHandle(), "K1ZZ{Enter}");
    QCOMPARE(server->read(6), QByteArray("K1ZZ\r\n"));
}

void TestTelnetLink::typingWhileConnecting()
{
    // The test relies on this listener's port never finishing a connection, so the link is still
    // connecting while keys are typed.
    testing::StalledListener stalled;
    QVERIFY(stalled.isReady());
    QVERIFY(openTelnet(stalled.port()));
    testing::typeKeys(w->windowHandle(), "K1ABC{Enter}");
    QVERIFY(received().endsWith(
        "\r\n\r\n**  Connection not yet established.  Please wait a moment and try again.\r\n\r\n"));
    // The link stays open and the typed line is dropped, not queued.
    QVERIFY(w->isListening());
    QCOMPARE(w->txtSent->text(), QString());
}

void TestTelnetLink::refusedConnection()
{
    // The port is kept before listening stops, so the link aims at a port nobody listens on and is
    // refused.
    const quint16 port = server->port();
    server->stopListening();
    QVERIFY(openTelnet(port));
    QTRY_VERIFY(!w->isListening());
    QCOMPARE(received(),
        QString("Attempting connection to: 127.0.0.1:%1\r\n\r\n"
                "ERROR: Connection is forcefully rejected.\r\n\r\n** Port Closed **")
            .arg(port));
    QVERIFY(!w->Timer1->isEnabled());
    // One beep for the lost link.
    QCOMPARE(fx->prompts.beeps, 1);
    QCOMPARE(form->view().lblDialog->text(),
        QString("DX spotting stopped: telnet cluster 127.0.0.1:%1 - Connection is forcefully rejected.")
            .arg(port));
}

void TestTelnetLink::clusterHangsUp()
{
    QVERIFY(openTelnet(server->port()));
    QVERIFY(server->waitForClient());
    QVERIFY(server->write("Welcome\r\n"));
    QTRY_VERIFY(received().endsWith("Welcome\r\n"));
    // The hang-up shows the 10054 text in the window, but the main window's message line names the
    // closed connection instead.
    server->closeClient();
    QTRY_VERIFY(!w->isListening());
    QVERIFY(received().endsWith(
        "Welcome\r\nERROR: The connection is reset by remote side.!\r\n\r\n** Port Closed **"));
    QVERIFY(!w->Timer1->isEnabled());
    QCOMPARE(fx->prompts.beeps, 1);
    QVERIFY(!w->Label4->isVisibleTo(w));
    QCOMPARE(form->view().lblDialog->text(),
        QString("DX spotting stopped: telnet cluster 127.0.0.1:%1 - the cluster closed the connection")
            .arg(server->port()));

    // Open again: the cluster takes the new connection, and the message
    // line says that spotting runs again.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QVERIFY(w->isListening());
    QVERIFY(server->waitForClient());
    // Waited for, because the message is set only once the connection is made.
    QTRY_COMPARE(form->view().lblDialog->text(), QString("DX spotting running again."));
    QVERIFY(!form->linkMarks().isLost(mainwin::StationLink::Spots));

    // Lost again and given up for no link at all: the loss is no longer told.
    server->closeClient();
    QTRY_VERIFY(!w->isListening());
    QVERIFY(form->view().lblDialog->text().startsWith("DX spotting stopped: "));
    // Choosing None and opening ends spotting on purpose, which clears both the message and the
    // lost mark.
    w->List1->setCurrentItem(w->List1->findItems("None", Qt::MatchExactly).value(0));
    w->Command1_Click();
    QCOMPARE(form->view().lblDialog->text(), QString());
    QVERIFY(!form->linkMarks().isLost(mainwin::StationLink::Spots));
}

void TestTelnetLink::unusablePortOpensNothing_data()
{
    QTest::addColumn<QString>("port");
    // Each row must be refused before any connection is tried.
    QTest::newRow("empty") << "";
    QTest::newRow("letters") << "abc";
    QTest::newRow("0") << "0";
    QTest::newRow("above 65535") << "70000";
}

void TestTelnetLink::unusablePortOpensNothing()
{
    QFETCH(QString, port);
    w = form->childWindows().packetSpot();
    w->List1->setCurrentItem(w->List1->findItems("Telnet", Qt::MatchExactly).value(0));
    w->txtTelnetHost->setText("127.0.0.1");
    w->txtTelnetPort->setText(port);
    // Called directly because the window is not shown in this test.
    w->Command1_Click();
    // Refused with a word: no attempt is shown that could never end.
    QCOMPARE(fx->prompts.messageTexts(), QStringList {"Telnet Port must be a whole number from 1 to 65535."});
    QVERIFY(!received().contains("Attempting"));
    QVERIFY(!w->isListening());
    QVERIFY(!w->Timer1->isEnabled());
    // Waits 100 ms to show that no connection arrives.
    QVERIFY(!server->waitForClient(100));
}

void TestTelnetLink::restartRestoresAndReconnects()
{
    QVERIFY(openTelnet(server->port()));
    // Checked after opening; the value is saved when Done is clicked.
    w->OptList->setChecked(true);
    QVERIFY(server->waitForClient());
    QTest::mouseClick(w->cmdDone, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY2(w->isListening(), "Done leaves the link running");
    // One value per CRLF line, quoted text or bare number, in a fixed order ending with port and
    // host. Adding or moving a field changes this whole literal.
    QCOMPARE(fx->readFile("PackSpot.txt"),
        QString("\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"Telnet\"\r\n0\r\n0\r\n0\r\n#TRUE#\r\n\"\"\r\n"
                "\"%1\"\r\n\"127.0.0.1\"\r\n")
            .arg(server->port())
            .toLatin1());

    // The program ends and starts again.
    delete form;
    form = nullptr;
    w = nullptr;
    server->closeClient();
    QVERIFY(showWindow());
    // The spotting window is not loaded at start-up.
    QVERIFY(!form->loadedWindow("PacketSpotfrm"));
    // Ctrl+D loads the window, which restores Telnet and OptList from the file and opens the link
    // at once.
    QTest::keyClick(form->windowHandle(), Qt::Key_D, Qt::ControlModifier);
    w = qobject_cast<spots::PacketSpotfrm*>(form->loadedWindow("PacketSpotfrm"));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->List1Text(), QString("Telnet"));
    QVERIFY(w->OptList->isChecked());
    QVERIFY(w->isListening());
    QVERIFY(server->waitForClient());
    QVERIFY(server->write(testing::clusterSpotLine("K1ABC").toLatin1()));
    QTRY_COMPARE(filedCalls(), QStringList {"K1ABC"});
}

QTEST_MAIN(TestTelnetLink)
#include "tst_telnet_link.moc"
