// Spots through the real main window and spotting window: a TNC stream is
// cut into lines, filed and listed; the own-call alert; what a filed spot
// redraws; the idle redraw of the band map; the send box's keys over a stub
// link; the receive window as shown.

#include "log/recent_contacts.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "platform/forms.h"
#include "spots/packet_spot_window.h"
#include "spots/spectrum_map.h"
#include "spots/spot_intake.h"
#include "spots/spot_link.h"
#include "spots/spot_table.h"
#include "spots/spots.h"
#include "support/call_log.h"
#include "support/fakes.h"
#include "support/key_typing.h"
#include "support/main_window_test.h"
#include "support/modal_closer.h"
#include "support/spot_lines.h"
#include "support/stub_spot_link.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

// Drives the spotting window inside a fully shown main window. Raw TNC bytes are fed through the
// window's reception, and the tests read back the spot table, the list model behind txtDX, the
// receive text and the form's labels. Redraw calls on the spots object are recorded in redraws.
// The three link kinds are swapped for stubs that log each open, close, poll and send into
// linkLog. Timer1 is fired by hand through the fake timers, so idle counting and polling happen
// only when a test ticks. init builds a fresh folder and window before every test and cleanup
// closes them, so no spot, link or timer state carries between tests.
class TestSpottingWindow : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tncStreamIsFiledAndListed();
    void listAndTableKeepTheNewest();
    void burstGoesIntoTheListTogether();
    void backlogLetsKeysInBetween();
    void floodBeyondTheBacklogIsDroppedAndCounted();
    void ownCallAlert_data();
    void ownCallAlert();
    void filedSpotRedrawsWhatIsShown_data();
    void filedSpotRedrawsWhatIsShown();
    void spectrumMapIsTrackedWhileOpen();
    void idleTicksRedrawTheBandMap_data();
    void idleTicksRedrawTheBandMap();
    void timerPollsTheChosenLink_data();
    void timerPollsTheChosenLink();
    void sendBoxKeys_data();
    void sendBoxKeys();
    void longAgwLineGoesOutAtTheNextBlank();
    void openPortOpensTheChosenLink_data();
    void openPortOpensTheChosenLink();
    void receiveWindowShowsItsText();

private:
    // Finds the list model by casting the model of the txtDX tree view; this gives null if that
    // view holds a model of another type.
    logbook::SpotListModel* list() const;
    // Reads every column of row r as display text, in column order, so a whole row can be compared
    // at once.
    QStringList row(int r) const;
    // Pushes text into the reception piece bytes per call. The default piece is large enough for
    // ordinary text to go in one read, while small pieces split lines across reads.
    void feed(const QString& text, int piece = 1 << 30);
    // The band map counts as shown or hidden by the visibility of the lblDX widget in the main
    // form's design.
    void showBandMap(bool shown);
    void useStubLinks();
    // Timer1 started and its interval passing `count` times.
    void tick(int count);
    [[nodiscard]] bool showWithFocusInSendBox();

    // Created in init and deleted in cleanup; tick looks Timer1 up here.
    testing::FakeTimers* timers = nullptr;
    spots::PacketSpotfrm* w = nullptr;
    // Each stub link appends an entry such as "TNC send K1ABC" here, so tests compare the whole
    // sequence of link calls in order.
    QStringList linkLog;
    // Names of the watched redraw calls, in the order they happened.
    testing::CallLog redraws;
};

void TestSpottingWindow::init()
{
    newFolder();
    QVERIFY(showWindow());
    form->recentContacts().CreateListColumns();
    timers = new testing::FakeTimers;
    w = form->childWindows().packetSpot();
    linkLog.clear();
    // Cleared before the watches go on, so each test starts with an empty record; only the three
    // watched calls are recorded, and any other redraw never appears in comparisons.
    redraws.calls.clear();
    spots::Spots::Calls& c = form->spots().calls();
    redraws.watch(c.DisplayBandMapLabels);
    redraws.watch(c.BandMapLabelDisplay);
    redraws.watch(c.MarkNeededSpots);
}

void TestSpottingWindow::cleanup()
{
    // w points at a window owned by the main form, so it is cleared before closeAll tears the
    // windows down.
    w = nullptr;
    closeAll();
    delete timers;
    timers = nullptr;
}

logbook::SpotListModel* TestSpottingWindow::list() const
{
    return qobject_cast<logbook::SpotListModel*>(form->control<QTreeView>("txtDX")->model());
}

QStringList TestSpottingWindow::row(int r) const
{
    QStringList cells;
    for (int c = 0; c < list()->columnCount(); ++c)
        cells << list()->index(r, c).data().toString();
    return cells;
}

void TestSpottingWindow::feed(const QString& text, int piece)
{
    // toLatin1 keeps one byte per character, so piece counts bytes and characters alike; with the
    // default piece the loop runs once.
    const QByteArray bytes = text.toLatin1();
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        w->reception().takeTncBytes(bytes.mid(at, piece));
}

void TestSpottingWindow::showBandMap(bool shown)
{
    form->design().widget("lblDX")->setVisible(shown);
}

void TestSpottingWindow::useStubLinks()
{
    // Each link name gets its own stub, and all of them share linkLog, replacing whatever link the
    // window held under that name.
    for (const char* name : {spots::kTncLink, spots::kTelnetLink, spots::kAgwLink})
        w->setLink(name, std::make_unique<testing::StubSpotLink>(name, linkLog));
    // Settings each link can open with, so that Open Port gets as far as
    // the link.
    w->txtTelnetPort->setText("7300");
    w->txtHex->setText("03");
}

bool TestSpottingWindow::showWithFocusInSendBox()
{
    // The send box is usable on every link.
    w->ShowAGWControls();
    return testing::showWithFocusIn(w, w->txtSent);
}

void TestSpottingWindow::tick(int count)
{
    // Enabling the timer on every call lets a test tick before any link has opened, since Timer1
    // starts stopped.
    w->Timer1->setEnabled(true);
    for (int i = 0; i < count; ++i)
        QVERIFY(timers->find("Timer1")->fire());
}

void TestSpottingWindow::tncStreamIsFiledAndListed()
{
    // A fixed local clock lets the filed time be compared exactly.
    fx->clock.local = QDateTime(QDate(2012, 11, 3), QTime(21, 5, 0));
    const QString spot = testing::clusterSpotLine("VE3ABC", "14025.0", "cq ss");
    // Pieces of nine bytes split both the login line and the spot across several reads; the login
    // line is not a spot, so it files nothing.
    feed("login: K1ZZ\r\n" + spot, 9);

    const spots::SpotTable& t = spots::spotTable();
    // Slot 49 holds the newest spot, and slot 48 keeping a zero frequency shows that only one was
    // filed.
    QCOMPARE(t.SpotCall[49], QString("VE3ABC"));
    QCOMPARE(t.SpotFreq[49], 14.025f);
    QCOMPARE(t.SpotPrefix[49], QString("VE3"));
    QCOMPARE(t.SpotTime[49], fx->clock.local);
    QCOMPARE(t.SpotComment[49], " CQ SS" + QString(27, ' ') + "ON  ");
    QCOMPARE(t.SpotFreq[48], 0.0f);
    QCOMPARE(list()->rowCount(), 1);
    // The frequency fed as 14025.0 kHz is listed in MHz with three decimals, "14.025".
    QCOMPARE(row(0),
        (QStringList {"VE3ABC", "14.025", "", "Section", "DE W3LPL:    CQ SS ON ", "", "1234", "FN2"}));
    QCOMPARE(list()->headerData(0, Qt::Horizontal).toString(), QString("Call"));

    // The same line again, requests and calls of other countries are shown
    // in the receive window but never filed.
    feed(spot + testing::clusterSpotLine("K1ABC", "7025", "pse k") + testing::clusterSpotLine("F5ABC")
        + testing::clusterSpotLine("G4ABC") + testing::clusterSpotLine("JA1ABC"));
    QCOMPARE(list()->rowCount(), 1);
    QCOMPARE(t.SpotFreq[48], 0.0f);
    QCOMPARE(w->receiveText().text().count("DX de"), 5);
}

namespace {

// `count` distinct spot lines, numbered from `first`.
QString spotBacklog(int count, int first = 0)
{
    // Odd n gets the spotter "VE3ABC-#" and even n gets "K1A". The frequency steps by 0.5 through
    // 300 values from 14000.0. The call K<n%10>Z<n> differs for each n; for example, n = 2999
    // gives K9Z2999 at 14149.5.
    QString out;
    for (int n = first; n < first + count; ++n)
        out += testing::spotLineFrom(n % 2 ? "VE3ABC-#" : "K1A",
            QString::number(14000 + n % 300 * 0.5, 'f', 1), QString("K%1Z%2").arg(n % 10).arg(n),
            QString("CQ SS %1").arg(n));
    return out;
}

} // namespace

void TestSpottingWindow::backlogLetsKeysInBetween()
{
    // A cluster's whole "show" list arrives in one read; a key the operator
    // pressed meanwhile is handled long before the last spot is filed.
    constexpr int kLines = 3000;
    const QString backlog = spotBacklog(kLines);
    QLineEdit* call = form->control<QLineEdit>("txtCall");
    int filedAtKey = -1;
    // Records how many spots had been marked when the typed letter reached the box; a low number
    // shows that keys are handled between batches of the backlog.
    connect(call, &QLineEdit::textChanged, this, [&] { filedAtKey = redraws.count("MarkNeededSpots"); });
    call->setFocus();
    // The key is posted, not sent, so it is delivered only once control is back in the event loop,
    // while the backlog is being worked off.
    QCoreApplication::postEvent(call, new QKeyEvent(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k"));
    feed(backlog);
    // Each filed spot marks needed spots once, so the count reaching kLines means all 3000 are
    // filed; the wait allows up to two minutes.
    QTRY_COMPARE_WITH_TIMEOUT(redraws.count("MarkNeededSpots"), kLines, 120000);
    QVERIFY2(filedAtKey >= 0 && filedAtKey < kLines / 2, qPrintable(QString::number(filedAtKey)));
    QCOMPARE(call->text(), QString("K"));
    // The last line, n = 2999, ends up as the newest spot in slot 49.
    QCOMPARE(spots::spotTable().SpotCall[49], QString("K9Z%1").arg(kLines - 1));
}

void TestSpottingWindow::floodBeyondTheBacklogIsDroppedAndCounted()
{
    // More than the reception holds back: the oldest lines go, counted, and
    // the newest are filed.
    const int lines = int(4 * spots::SpotReception::kBacklogLimit / 80);
    const QString flood = spotBacklog(lines);
    feed(flood);
    QTRY_VERIFY_WITH_TIMEOUT(
        spots::spotTable().SpotCall[49] == QString("K%1Z%2").arg((lines - 1) % 10).arg(lines - 1), 120000);
    // Read only after the newest line is filed, so the count is final.
    const qint64 dropped = w->reception().droppedLines();
    QVERIFY2(dropped > 0, "a flood of this size cannot all be shown");
    // Every line is either filed, marking needed spots once, or counted as dropped, so the two add
    // up to the number fed.
    QCOMPARE(redraws.count("MarkNeededSpots") + dropped, lines);
    QVERIFY2(w->receiveText().text().contains(QString("lines dropped")), "the operator is told");
}

void TestSpottingWindow::listAndTableKeepTheNewest()
{
    QString stream;
    for (int n = 1; n <= 201; ++n)
        stream += testing::clusterSpotLine(QString("K%1AA").arg(n), QString::number(14000 + n));
    feed(stream, 4096);

    const spots::SpotTable& t = spots::spotTable();
    // The table keeps 50 slots: 201 - 49 = 152, so slot 0 holds K152AA and slot 49 holds K201AA.
    QCOMPARE(t.SpotCall[0], QString("K152AA"));
    QCOMPARE(t.SpotCall[49], QString("K201AA"));
    // QTRY is needed because the list can fill after the table does.
    QTRY_COMPARE(list()->cellText(0, 0), QString("K201AA"));
    QCOMPARE(list()->rowCount(), spots::kSpotListRows);
    // The list keeps kSpotListRows rows, newest first, so row 199 holds K2AA and K1AA has fallen
    // off.
    QCOMPARE(list()->cellText(199, 0), QString("K2AA"));
}

void TestSpottingWindow::burstGoesIntoTheListTogether()
{
    QList<int> inserted; // rows of each insertion
    connect(list(), &QAbstractItemModel::rowsInserted, this,
        [&](const QModelIndex&, int first, int last) { inserted << last - first + 1; });
    // After a quiet spell a spot heads the list at once.
    fx->clock.advance(1);
    feed(testing::clusterSpotLine("K1AA"));
    QCOMPARE(inserted, (QList<int> {1}));
    QCOMPARE(row(0).value(0), QString("K1AA"));
    // Those right behind it, in reads of their own, wait and go in
    // together, the newest on top.
    for (const char* call : {"K2BB", "K3CC", "K4DD"})
        feed(testing::clusterSpotLine(call));
    // Right after the three feeds nothing more is inserted; they arrive later as one insertion of
    // three rows.
    QCOMPARE(inserted, (QList<int> {1}));
    QTRY_COMPARE(inserted, (QList<int> {1, 3}));
    for (int r = 0; r < 4; ++r)
        QCOMPARE(row(r).value(0), QStringList({"K4DD", "K3CC", "K2BB", "K1AA"}).at(r));
    // The next quiet spell ends the grouping: the next spot goes in at once.
    fx->clock.advance(1);
    feed(testing::clusterSpotLine("K5EE"));
    QCOMPARE(inserted, (QList<int> {1, 3, 1}));
    QCOMPARE(row(0).value(0), QString("K5EE"));
    // A burst larger than the list keeps the newest 200 rows, in order.
    QString stream;
    for (int n = 1; n <= 250; ++n)
        stream += testing::clusterSpotLine(QString("K%1ZZ").arg(n), QString::number(14000 + n));
    feed(stream);
    QTRY_COMPARE(row(0).value(0), QString("K250ZZ"));
    QCOMPARE(list()->rowCount(), spots::kSpotListRows);
    // 250 spots were fed and the newest 200 kept, so row 0 holds K250ZZ and row 199 holds K(250 -
    // 199) = K51ZZ.
    QCOMPARE(row(199).value(0), QString("K51ZZ"));
}

void TestSpottingWindow::ownCallAlert_data()
{
    QTest::addColumn<QString>("ownCall");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("alerted");
    QTest::addColumn<bool>("filed");
    QTest::newRow("own call spotted") << "K1ZZ" << testing::clusterSpotLine("K1ZZ") << true << true;
    QTest::newRow("own call asking: alerted, not filed")
        << "K1ZZ" << testing::clusterSpotLine("K1ZZ", "14025", "PSE QSL") << true << false;
    QTest::newRow("own call, frequency no number")
        << "K1ZZ" << testing::clusterSpotLine("K1ZZ", "14O25") << true << false;
    QTest::newRow("another call") << "K1ZZ" << testing::clusterSpotLine("K1ZY") << false << true;
    // An empty own call must not match a spot with an empty call.
    QTest::newRow("no own call, spot without call") << "" << testing::clusterSpotLine("") << false << false;
}

void TestSpottingWindow::ownCallAlert()
{
    QFETCH(QString, ownCall);
    QFETCH(QString, line);
    QFETCH(bool, alerted);
    QFETCH(bool, filed);
    logbook::stationInfo().OwnCall = ownCall;
    QLabel* dialog = label("lblDialog");
    // Taken before the feed, so that without an alert the colour can be shown to be unchanged.
    const QColor before = platform::backColor(dialog);
    feed(line);

    const QColor white(255, 255, 255);
    QCOMPARE(fx->prompts.beeps, alerted ? 1 : 0);
    if (alerted) {
        QCOMPARE(dialog->text(), QString("You've been spotted! "));
        QCOMPARE(platform::backColor(dialog), white);
        // lblDupe repeats the spot line without its first three characters, trimmed and ending in
        // CR LF.
        QCOMPARE(label("lblDupe")->text(), "You've been spotted!  " + line.mid(3).trimmed() + "\r\n");
        QCOMPARE(platform::backColor(label("lblDupe")), white);
    } else {
        QCOMPARE(platform::backColor(dialog), before);
        QVERIFY(!label("lblDupe")->text().startsWith("You've"));
    }
    QCOMPARE(list()->rowCount(), filed ? 1 : 0);
}

void TestSpottingWindow::filedSpotRedrawsWhatIsShown_data()
{
    QTest::addColumn<bool>("mapShown");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("spot list shown") << false << testing::clusterSpotLine("K1ABC")
                                     << QStringList {"MarkNeededSpots"};
    QTest::newRow("band map shown") << true << testing::clusterSpotLine("K1ABC")
                                    << QStringList {"DisplayBandMapLabels", "MarkNeededSpots"};
    QTest::newRow("dropped spot redraws nothing")
        << true << testing::clusterSpotLine("G4ABC") << QStringList {};
}

void TestSpottingWindow::filedSpotRedrawsWhatIsShown()
{
    QFETCH(bool, mapShown);
    QFETCH(QString, line);
    QFETCH(QStringList, calls);
    showBandMap(mapShown);
    feed(line);
    // Compared as a whole list, so an extra or reordered redraw fails the row.
    QCOMPARE(redraws.calls, calls);
}

void TestSpottingWindow::spectrumMapIsTrackedWhileOpen()
{
    spots::Spots& s = form->spots();
    // Asking whether it is shown does not make one.
    feed(testing::clusterSpotLine("K1ABC"));
    // Feeding a spot with no map open only asks whether a map is shown: the map stays null and no
    // SpectrumMap child is made.
    QCOMPARE(s.spectrumMap(), nullptr);
    QVERIFY(form->findChildren<spots::SpectrumMap*>().isEmpty());
    QCOMPARE(redraws.calls, QStringList {"MarkNeededSpots"});

    testing::ModalCloser closer;
    bool tracked = false;
    // beforeDone runs while the map dialog is still open, just before the closer ends it, so the
    // spot fed there finds the map shown.
    closer.beforeDone = [&](QDialog* map) {
        tracked = s.spectrumMap() == map && s.spectrumMapShown();
        redraws.calls.clear();
        feed(testing::clusterSpotLine("K2ABC"));
    };
    closer.arm();
    form->menuItem("mnuViewSpectrumMap")->trigger();
    // Reached only after the closer has ended the modal map; seen confirms it did so once.
    QCOMPARE(closer.seen, 1);
    QVERIFY(tracked);
    // While the map is open, a filed spot redraws through BandMapLabelDisplay instead of
    // DisplayBandMapLabels.
    QCOMPARE(redraws.calls, (QStringList {"BandMapLabelDisplay", "MarkNeededSpots"}));
    QVERIFY2(closer.window.isNull(), "unloaded when it closes");
    QCOMPARE(s.spectrumMap(), nullptr);
    QVERIFY(!s.spectrumMapShown());
}

void TestSpottingWindow::idleTicksRedrawTheBandMap_data()
{
    QTest::addColumn<bool>("mapShown");
    QTest::newRow("band map shown") << true;
    QTest::newRow("band map hidden: the count restarts all the same") << false;
}

void TestSpottingWindow::idleTicksRedrawTheBandMap()
{
    QFETCH(bool, mapShown);
    showBandMap(mapShown);
    QCOMPARE(w->Timer1->interval(), 333);
    QVERIFY2(!w->Timer1->isEnabled(), "stopped until a link opens");

    // 200 idle ticks build up a count for the spot to reset.
    tick(200);
    feed(testing::clusterSpotLine("K1ABC")); // a spot restarts the count
    redraws.calls.clear();
    QCOMPARE(w->SpotIdleTicks, 0);
    // 360 idle ticks redraw nothing. The 361st redraws the labels when the map is shown and resets
    // SpotIdleTicks to 0 either way, so the next 360 ticks add no redraw.
    tick(360);
    QCOMPARE(redraws.count("DisplayBandMapLabels"), 0);
    tick(1);
    QCOMPARE(redraws.count("DisplayBandMapLabels"), mapShown ? 1 : 0);
    QCOMPARE(w->SpotIdleTicks, 0);
    tick(360);
    QCOMPARE(redraws.count("DisplayBandMapLabels"), mapShown ? 1 : 0);
}

void TestSpottingWindow::timerPollsTheChosenLink_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("TNC") << "TNC" << QStringList {"TNC poll", "TNC poll"};
    QTest::newRow("AGW, in any case")
        << "agw packet engine" << QStringList {"AGW Packet Engine poll", "AGW Packet Engine poll"};
    QTest::newRow("Telnet: driven by its own data") << "Telnet" << QStringList {};
    QTest::newRow("None") << "None" << QStringList {};
}

void TestSpottingWindow::timerPollsTheChosenLink()
{
    QFETCH(QString, transport);
    QFETCH(QStringList, log);
    useStubLinks();
    // Transport names are matched without regard to case, so "agw packet engine" polls the AGW
    // stub.
    w->SpotTransport = transport;
    tick(2);
    QCOMPARE(linkLog, log);
    // Idle ticks are counted for every transport, whether it polls or not.
    QCOMPARE(w->SpotIdleTicks, 2);
}

void TestSpottingWindow::sendBoxKeys_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<bool>("timerOn");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("boxAfter");
    QTest::newRow("TNC: Enter sends the line")
        << "TNC" << true << true << "K1ABC{Enter}" << QStringList {"TNC send K1ABC"} << "";
    QTest::newRow("TNC: Enter in an empty box")
        << "TNC" << true << true << "{Enter}" << QStringList {"TNC send "} << "";
    QTest::newRow("no link open: Enter opens it first")
        << "TNC" << false << false << "SH/DX{Enter}"
        << QStringList {"TNC close", "TNC open", "TNC send SH/DX"} << "";
    QTest::newRow("Telnet: Enter sends")
        << "Telnet" << true << true << "hi{Enter}" << QStringList {"Telnet send hi"} << "";
    QTest::newRow("AGW: Enter while not polling sends nothing")
        << "AGW Packet Engine" << true << false << "hi{Enter}" << QStringList {} << "";
    QTest::newRow("AGW: Enter while polling") << "AGW Packet Engine" << true << true << "hi{Enter}"
                                              << QStringList {"AGW Packet Engine send hi"} << "";
    QTest::newRow("AGW: Esc types the colon")
        << "AGW Packet Engine" << true << true << "{Esc}C W1AW" << QStringList {} << ":C W1AW";
    QTest::newRow("TNC: Esc leaves the box")
        << "TNC" << true << true << "abc{Esc}" << QStringList {} << "abc";
}

void TestSpottingWindow::sendBoxKeys()
{
    QFETCH(QString, transport);
    QFETCH(bool, listening);
    QFETCH(bool, timerOn);
    QFETCH(QString, keys);
    QFETCH(QStringList, log);
    QFETCH(QString, boxAfter);
    useStubLinks();
    w->SpotTransport = transport;
    // Listening and Timer1 are set per row; an AGW row with the timer off sends nothing on Enter.
    w->setListening(listening);
    if (timerOn)
        w->Timer1->setEnabled(true);
    // Fails the row when the window cannot be shown with focus in txtSent.
    QVERIFY(showWithFocusInSendBox());

    testing::typeKeys(w->windowHandle(), keys);
    QCOMPARE(linkLog, log);
    QCOMPARE(w->txtSent->text(), boxAfter);
    QVERIFY2(w->isVisible(), "neither Enter nor Esc closes the window");
    // Enter on a closed link opens it, so every row ends up listening.
    QVERIFY(w->isListening());
}

void TestSpottingWindow::longAgwLineGoesOutAtTheNextBlank()
{
    useStubLinks();
    w->SpotTransport = spots::kAgwLink;
    w->setListening(true);
    w->Timer1->setEnabled(true);
    QVERIFY(showWithFocusInSendBox());

    // 14 words of five characters, less the trailing blank: 70 - 1 = 69.
    const QString sixtyNine = QString("word ").repeated(14).trimmed(); // 69 characters
    w->txtSent->setText(sixtyNine);
    // The blank and "y" bring the box to 71 characters, still short of sending.
    testing::typeKeys(w->windowHandle(), " y");
    QCOMPARE(linkLog, QStringList {});
    QCOMPARE(w->txtSent->text(), sixtyNine + " y");

    // 72 characters, the last a blank: the line goes without it.
    testing::typeKeys(w->windowHandle(), " ");
    QCOMPARE(linkLog, QStringList {"AGW Packet Engine send " + sixtyNine + " y"});
    QCOMPARE(w->txtSent->text(), QString());
}

void TestSpottingWindow::openPortOpensTheChosenLink_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("listening");
    QTest::newRow("Telnet") << "Telnet" << QStringList {"TNC close", "Telnet open"} << true;
    QTest::newRow("TNC") << "tnc" << QStringList {"TNC close", "TNC open"} << true;
    QTest::newRow("None") << "None" << QStringList {"TNC close"} << false;
    QTest::newRow("no link chosen yet") << "" << QStringList {"TNC close"} << false;
}

void TestSpottingWindow::openPortOpensTheChosenLink()
{
    QFETCH(QString, transport);
    QFETCH(QStringList, log);
    QFETCH(bool, listening);
    useStubLinks();
    w->SpotTransport = transport;
    // Old traffic is added first to show that Open Port replaces the receive text.
    w->appendReceived("old traffic\r\n");
    w->Command1_Click();
    QCOMPARE(w->receiveText().text(), QString("** Attempting to Open Port **\r\n\r\n"));
    // The TNC is closed before any open, even for None or an empty choice; those two open nothing
    // and leave the window not listening.
    QCOMPARE(linkLog, log);
    QCOMPARE(w->isListening(), listening);
}

void TestSpottingWindow::receiveWindowShowsItsText()
{
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY(w->txtUnProcessed->isReadOnly());
    feed("WWV SFI=120\r\n" + testing::clusterSpotLine("K1ABC").toLower());
    // CR LF pairs show as single newlines; chopped(2) drops the spot line's CR LF before one
    // newline is added.
    QTRY_COMPARE(w->txtUnProcessed->toPlainText(),
        "WWV SFI=120\n" + testing::clusterSpotLine("K1ABC").toLower().chopped(2) + "\n");

    // A burst far over the limit: the text keeps its last 9000 characters
    // and the box shows the end.
    QString burst;
    for (int n = 0; n < 200; ++n)
        burst += QString("line %1 ").arg(n).leftJustified(58, '-') + "\r\n";
    feed(burst);
    QVERIFY(w->receiveText().length() <= spots::ReceiveText::kTrimAbove);
    // burst.right(60) is exactly the last line with its CR LF.
    QVERIFY(w->receiveText().text().endsWith(burst.right(60)));
    QTRY_VERIFY(w->txtUnProcessed->toPlainText().endsWith("line 199 " + QString(49, '-') + "\n"));
    // The box is scrolled to its maximum, so the newest text is in view.
    QTRY_COMPARE(
        w->txtUnProcessed->verticalScrollBar()->value(), w->txtUnProcessed->verticalScrollBar()->maximum());
}

QTEST_MAIN(TestSpottingWindow)
#include "tst_spotting_window.moc"
