// Needed sections on the real main window's section grid: which spots turn
// which labels green, the "Needed!" mark and the spoken alert, a click on a
// section label (tune and fill the entry row) and the hover texts.

#include "log/dupe_check.h"
#include "log/log_file.h"
#include "log/recent_contacts.h"
#include "log/records.h"
#include "log/section_grid.h"
#include "mainwin/form1.h"
#include "platform/forms.h"
#include "spots/needed_spots.h"
#include "spots/spot_line.h"
#include "spots/spot_table.h"
#include "spots/spots.h"
#include "support/call_log.h"
#include "support/fakes.h"
#include "support/main_window_test.h"
#include "support/spot_lines.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

namespace {

// The exact fore colour a section label takes while a held spot names it as needed; the cases
// compare against it.
const QColor kGreen(0, 192, 0);

// One contact of the section on the band, as "log.txt" holds it.
QByteArray contact(int serial, const QString& sec, const QString& band)
{
    // Only the serial, the section and the band vary. The call is W<serial>ZZ, so the contact W2ZZ
    // is row 2 of the log, and clickOnAWorkedCallNamesTheDuplicate relies on that.
    logbook::LogRecord r;
    r.LogNumSent = QString::number(serial);
    r.LogNumRec = "1";
    r.LogPre = "A";
    r.LogCall = QString("W%1ZZ").arg(serial);
    r.LogCk = "85";
    r.LogSec = sec;
    r.LogDate = "2012/11/04";
    r.LogTime = "01:30:15";
    r.LogBand = band;
    return logbook::formatLogRecord(r);
}

} // namespace

class TestNeededSpots : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newestSpotNamingASection_data();
    void newestSpotNamingASection();
    void plainFrequency_data();
    void plainFrequency();

    void neededSectionsTurnGreen();
    void ontarioSpotNamesEveryOntarioSection_data();
    void ontarioSpotNamesEveryOntarioSection();
    void optionOffMarksNothing();
    void twoNeededSectionsAnnouncedTwice();
    void greenGoesOnceTheSpotsHaveGone();
    void markingYieldsOnlyFromTheMenu();
    void clickOnASectionLabel_data();
    void clickOnASectionLabel();
    void clickOnAWorkedCallNamesTheDuplicate();
    void hoverShowsCountsAndTheRecentSpot();

private:
    // The default of 14025.0 kHz puts a spot on 20 m unless a case chooses another band.
    void spot(const QString& call, const QString& comment, const QString& khz = "14025.0");
    void tick(bool on);
    QLabel* grid(const QString& abbr) const;
    QColor colourOf(const QString& abbr) const;
    QString listQth(int row) const;

    // Records procedure calls as "Name argument" strings, such as "BlindKeyPhone Needspot" for the
    // spoken alert.
    testing::CallLog calls;
    // The frequencies handed to ChangeFrequency, collected in place of a real rig change.
    QList<float> tuned;
};

void TestNeededSpots::init()
{
    // The order matters. The log is written before the window opens so that mnuopen2 reads it, and
    // each label is then painted so it has its worked or remaining colour before a case reads it.
    spots::resetSpotTable();
    newFolder();
    // Two contacts of NH on 40 m and one on 20 m; CT worked once on 80 m.
    fx->writeFile("log.txt",
        contact(1, "NH", "40") + contact(2, "NH", "20") + contact(3, "NH", "40") + contact(4, "CT", "80"));
    QVERIFY(showWindow());
    // listQth reads column 2 of this list, so the columns exist before any spot is filed.
    form->recentContacts().CreateListColumns();
    form->mnuopen2();
    for (int s = 1; s <= logbook::kSecCount; ++s)
        logbook::paintSectionLabel(form->view(), s);
    calls.calls.clear();
    // BlindKeyPhone is watched with a handler that does nothing, so each alert is only recorded.
    calls.watch(form->procedures().BlindKeyPhone, [](const QString&) {});
    tuned.clear();
    form->spots().calls().ChangeFrequency = [this](float mhz) { tuned << mhz; };
}

void TestNeededSpots::cleanup()
{
    closeAll();
    spots::resetSpotTable();
    // Preferences go back to defaults so that AudioAlertSpots, RigType and FormSize set by one
    // case do not reach the next.
    logbook::preferences() = logbook::Preferences {};
}

void TestNeededSpots::spot(const QString& call, const QString& comment, const QString& khz)
{
    // Builds a cluster line from the call, the kHz and the comment, cuts it into fields and files
    // it as a live spot.
    form->spots().BandMapSpots(spots::cutSpotLine(testing::clusterSpotLine(call, khz, comment)));
}

void TestNeededSpots::tick(bool on)
{
    // The menu item toggles, so it is triggered only when its state differs from the wanted one;
    // tick(true) twice therefore leaves it on.
    QAction* item = form->menuItem("mnuDXSpotsColor");
    if (item->isChecked() != on)
        item->trigger();
}

QLabel* TestNeededSpots::grid(const QString& abbr) const
{
    return form->view().Label10[size_t(logbook::sectionIndexOf(abbr))];
}

QColor TestNeededSpots::colourOf(const QString& abbr) const
{
    return platform::foreColor(grid(abbr));
}

QString TestNeededSpots::listQth(int row) const
{
    // The rows of spots filed in a burst wait a moment for the list.
    form->spots().showWaitingSpotRows();
    // Column 2 is where "Needed!" shows for a spot of a needed section.
    auto* model = qobject_cast<logbook::SpotListModel*>(form->control<QTreeView>("txtDX")->model());
    return model->cellText(row, 2);
}

void TestNeededSpots::newestSpotNamingASection_data()
{
    QTest::addColumn<QStringList>("comments"); // slots 49 down
    QTest::addColumn<QList<float>>("frequencies");
    QTest::addColumn<bool>("liveOnly");
    QTest::addColumn<int>("slot");
    // Slots 49, 48 and 47 hold " CQ  ", " MDC  " and " UP MDC  ". The newest spot naming MDC is in
    // slot 48, because the name must stand with a blank on each side.
    QTest::newRow("the newest of two")
        << QStringList {" CQ  ", " MDC  ", " UP MDC  "} << QList<float> {14.0f, 14.0f, 14.0f} << false << 48;
    // MDC1 and XMDC hold MDC only as part of a longer word, so neither counts.
    QTest::newRow("MDC1 names no section")
        << QStringList {" MDC1  ", " XMDC  "} << QList<float> {14.0f, 14.0f} << false << -1;
    QTest::newRow("first word") << QStringList {" MDC UP  "} << QList<float> {14.0f} << false << 49;
    QTest::newRow("no blank before the first word")
        << QStringList {"MDC UP  "} << QList<float> {14.0f} << false << -1;
    QTest::newRow("no blank after the last word")
        << QStringList {" UP MDC", " CQ  "} << QList<float> {14.0f, 14.0f} << false << -1;
    QTest::newRow("between two blanks among many")
        << QStringList {"  CQ   MDC    ", " CQ  "} << QList<float> {14.0f, 14.0f} << false << 49;
    // Slot 49 is deleted (frequency 0) yet still counts for marking. When liveOnly is set, as for
    // a click, the search passes over it to slot 48 on 7.0.
    QTest::newRow("deleted spot counts for marking")
        << QStringList {" MDC  ", " MDC  "} << QList<float> {0.0f, 7.0f} << false << 49;
    QTest::newRow("a click passes over a deleted spot")
        << QStringList {" MDC  ", " MDC  "} << QList<float> {0.0f, 7.0f} << true << 48;
    QTest::newRow("only deleted spots: none to tune to")
        << QStringList {" MDC  "} << QList<float> {0.0f} << true << -1;
}

void TestNeededSpots::newestSpotNamingASection()
{
    QFETCH(QStringList, comments);
    QFETCH(QList<float>, frequencies);
    QFETCH(bool, liveOnly);
    QFETCH(int, slot);
    spots::SpotTable& t = spots::spotTable();
    for (int n = 0; n < comments.size(); ++n) {
        t.SpotComment[size_t(spots::kNewestSlot - n)] = comments[n];
        t.SpotFreq[size_t(spots::kNewestSlot - n)] = frequencies[n];
    }
    QCOMPARE(spots::newestSpotNaming(t, "MDC", liveOnly), slot);
    // The marking of the grid finds the same.
    if (!liveOnly) {
        // The grid marking uses the same search, so MDC turns green exactly when a slot was found.
        tick(true);
        QCOMPARE(colourOf("MDC") == kGreen, slot >= 0);
    }
}

void TestNeededSpots::plainFrequency_data()
{
    QTest::addColumn<float>("mhz");
    QTest::addColumn<QString>("text");
    // Shortest text with no trailing zeros: 146.0 becomes "146", while 21.0832 keeps all four
    // decimals.
    QTest::newRow("single precision, shortest") << 14.025f << "14.025";
    QTest::newRow("four decimals") << 21.0832f << "21.0832";
    QTest::newRow("whole") << 146.0f << "146";
}

void TestNeededSpots::plainFrequency()
{
    QFETCH(float, mhz);
    QFETCH(QString, text);
    QCOMPARE(spots::plainFrequencyText(mhz), text);
}

void TestNeededSpots::neededSectionsTurnGreen()
{
    // With this option on, each needed section named is announced through BlindKeyPhone with
    // "Needspot".
    logbook::preferences().AudioAlertSpots = 1;
    tick(true);
    const QColor remaining = colourOf("MDC");
    const QColor worked = colourOf("CT");
    QVERIFY(remaining != worked);

    spot("K3ABC", "CQ SS MDC");
    QCOMPARE(colourOf("MDC"), kGreen);
    QCOMPARE(listQth(0), QString("Needed!"));
    QCOMPARE(calls.calls, QStringList {"BlindKeyPhone Needspot"});

    // The tag of a Canadian call names its section.
    spot("VE7XYZ", "CQ SS");
    QCOMPARE(colourOf("BC"), kGreen);
    QCOMPARE(colourOf("MDC"), kGreen); // still named by a spot held
    QCOMPARE(listQth(0), QString("Needed!"));

    // A worked section is never marked nor announced.
    spot("W1AW", "CQ SS CT");
    QCOMPARE(colourOf("CT"), worked);
    QCOMPARE(listQth(0), QString());
    // Two alerts only, for K3ABC's MDC and VE7XYZ's BC; W1AW's CT was worked in init's log.
    QCOMPARE(calls.count("BlindKeyPhone Needspot"), 2);
    QCOMPARE(colourOf("WMA"), remaining); // named by no spot
}

void TestNeededSpots::ontarioSpotNamesEveryOntarioSection_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("worked");
    QTest::addColumn<QStringList>("green");
    QTest::addColumn<QString>("qth");
    // A VE3 or VA3 call names all four Ontario sections and only the unworked ones turn green.
    // "Needed!" shows while any is unworked. The VE2 row still shows "Needed!" although no Ontario
    // label turns green.
    const QStringList all {"ONN", "ONS", "ONE", "GTA"};
    QTest::newRow("VE3, none worked") << "VE3ABC" << QStringList {} << all << "Needed!";
    QTest::newRow("VA3, one worked") << "VA3XYZ" << QStringList {"GTA"} << QStringList {"ONN", "ONS", "ONE"}
                                     << "Needed!";
    QTest::newRow("VE3, three worked")
        << "VE3ABC" << QStringList {"ONN", "ONS", "GTA"} << QStringList {"ONE"} << "Needed!";
    QTest::newRow("VE3, all four worked") << "VE3ABC" << all << QStringList {} << "";
    QTest::newRow("VE2 names no Ontario section")
        << "VE2ABC" << QStringList {} << QStringList {} << "Needed!";
}

void TestNeededSpots::ontarioSpotNamesEveryOntarioSection()
{
    QFETCH(QString, call);
    QFETCH(QStringList, worked);
    QFETCH(QStringList, green);
    QFETCH(QString, qth);
    for (const QString& abbr : worked) {
        const int s = logbook::sectionIndexOf(abbr);
        // A section is made worked by setting its count to 1 and repainting, so its label has the
        // worked colour before the marking runs.
        logbook::sectionTable().SecQSOs[size_t(s)] = 1;
        logbook::paintSectionLabel(form->view(), s);
    }
    tick(true);
    const QColor workedColour = platform::fromColorValue(logbook::sectionTable().ColorWorked);
    spot(call, "CQ SS");
    for (const QString& abbr : QStringList {"ONN", "ONS", "ONE", "GTA"}) {
        const QColor expected = green.contains(abbr) ? kGreen
            : worked.contains(abbr)                  ? workedColour
                                    : platform::fromColorValue(logbook::sectionTable().ColorRemaining);
        QCOMPARE(colourOf(abbr), expected);
    }
    QCOMPARE(listQth(0), qth);
}

void TestNeededSpots::optionOffMarksNothing()
{
    logbook::preferences().AudioAlertSpots = 1;
    const QColor remaining = colourOf("MDC");
    spot("K3ABC", "CQ SS MDC");
    QCOMPARE(colourOf("MDC"), remaining);
    QCOMPARE(listQth(0), QString());
    QVERIFY(calls.calls.isEmpty());

    // Ticked, the spots held are marked; unticked, the green stays until the
    // grid is painted again.
    tick(true);
    QCOMPARE(colourOf("MDC"), kGreen);
    tick(false);
    QCOMPARE(colourOf("MDC"), kGreen);
    // Unticking clears the held spot's mark in SpotNeeded, yet the label keeps its green.
    QVERIFY2(spots::spotTable().SpotNeeded[spots::kNewestSlot].isEmpty(), "the mark is cleared");
}

void TestNeededSpots::twoNeededSectionsAnnouncedTwice()
{
    logbook::preferences().AudioAlertSpots = 1;
    tick(true);
    // One spot naming two needed sections is announced once per section, giving two alerts.
    spot("K3ABC", "CQ MDC WMA");
    QCOMPARE(colourOf("WMA"), kGreen);
    QCOMPARE(calls.count("BlindKeyPhone Needspot"), 2);

    // Without the audio option nothing is said.
    logbook::preferences().AudioAlertSpots = 0;
    spot("K3ABC", "CQ EMA");
    QCOMPARE(colourOf("EMA"), kGreen);
    QCOMPARE(calls.count("BlindKeyPhone Needspot"), 2);
}

void TestNeededSpots::greenGoesOnceTheSpotsHaveGone()
{
    tick(true);
    const QColor remaining = colourOf("MDC");
    spot("K3ABC", "CQ MDC");
    // Deleted from a map, it still names the section.
    spots::spotTable().SpotFreq[spots::kNewestSlot] = 0;
    spot("K1AAA", "CQ SS");
    QCOMPARE(colourOf("MDC"), kGreen);
    for (int n = 0; n < 49; ++n)
        spot("K1AAA", "CQ SS");
    QCOMPARE(colourOf("MDC"), remaining);
}

void TestNeededSpots::markingYieldsOnlyFromTheMenu()
{
    // Counts doEvents calls and samples the label at each one. The single yield comes from the
    // menu before the marking, and a spot filed while the option is on is marked without a yield.
    testing::RecordedYields yields;
    QStringList seenAtYield;
    yields.meanwhile = [&] { seenAtYield << platform::foreColor(grid("MDC")).name(); };
    spot("K3ABC", "CQ MDC");
    tick(true);
    QCOMPARE(yields.doEvents, 1);
    QVERIFY2(seenAtYield.first() != kGreen.name(), "the menu yields before the marking");
    QCOMPARE(colourOf("MDC"), kGreen);
    spot("K3ABC", "CQ WMA");
    QCOMPARE(yields.doEvents, 1);
    QCOMPARE(colourOf("WMA"), kGreen);
}

void TestNeededSpots::clickOnASectionLabel_data()
{
    QTest::addColumn<QString>("rigType");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QList<float>>("tunedTo");
    QTest::addColumn<QString>("dialog");
    // Spots filed while the rig is being tuned (or while a box about a
    // failed change stands) take the slots of the spots before them.
    QTest::addColumn<int>("arriving");
    // With a rig the click tunes to the spot; with "None" nothing is tuned, but the call and the
    // dialog line are still filled. The line holds the call and section, the frequency, then the
    // spot's time.
    QTest::newRow("rig polled") << "Kenwood"
                                << "MDC"
                                << "K3OLD" << QList<float> {14.025f} << "K3OLD  -  MDC\n14.025\n20:30" << 0;
    QTest::newRow("no rig: no tuning") << "None"
                                       << "MDC"
                                       << "K3OLD" << QList<float> {} << "K3OLD  -  MDC\n14.025\n20:30" << 0;
    QTest::newRow("no spot names it") << "Kenwood"
                                      << "WMA"
                                      << "" << QList<float> {} << "" << 0;
    QTest::newRow("spots filed while the rig is tuned")
        << "Kenwood"
        << "MDC"
        << "K3OLD" << QList<float> {14.025f} << "K3OLD  -  MDC\n14.025\n20:30" << 2;
}

void TestNeededSpots::clickOnASectionLabel()
{
    QFETCH(QString, rigType);
    QFETCH(QString, section);
    QFETCH(QString, call);
    QFETCH(QList<float>, tunedTo);
    QFETCH(QString, dialog);
    QFETCH(int, arriving);
    logbook::preferences().RigType = rigType;
    // This hook files `arriving` spots in the middle of the click, which moves K3OLD down; the
    // click must still fill in K3OLD.
    form->spots().calls().ChangeFrequency = [&](float mhz) {
        tuned << mhz;
        for (int i = 0; i < arriving; ++i)
            spot(QString("N%1NEW").arg(i), "CQ WMA", "7030.0");
    };
    spot("K3OLD", "CQ MDC", "14025.0");
    // K3NEW is filed a minute later. Its time would differ, but it is deleted below, so the line
    // shows K3OLD's 20:30.
    fx->clock.advance(60);
    spot("K3NEW", "CQ MDC", "7025.0");
    // The newest was deleted from a map: the click tunes to the one before.
    spots::spotTable().SpotFreq[spots::kNewestSlot] = 0;
    label("lblDialog")->clear();

    QTest::mouseClick(grid(section), Qt::LeftButton);
    QCOMPARE(field("txtSec")->text(), section);
    QCOMPARE(tuned, tunedTo);
    QCOMPARE(field("txtCall")->text(), call);
    QCOMPARE(label("lblDialog")->text(), dialog);
    if (!call.isEmpty())
        QTRY_VERIFY2(focused() != "txtCall" && !focused().isEmpty(), "the Tab takes the row on");
}

void TestNeededSpots::clickOnAWorkedCallNamesTheDuplicate()
{
    // W2ZZ is in the log: the call entered from its spot is found a
    // duplicate as the row leaves it, and the line names the duplicate, not
    // the spot.
    logbook::preferences().RigType = "Kenwood";
    spot("W2ZZ", "CQ MDC");
    QTest::mouseClick(grid("MDC"), Qt::LeftButton);
    QCOMPARE(tuned, QList<float> {14.025f});
    // W2ZZ is contact 2 of init's log. The dialog line names that duplicate and the call field is
    // emptied.
    QTRY_COMPARE(label("lblDialog")->text(), logbook::duplicateMessage(logbook::contactLog().row(2), 2));
    QCOMPARE(field("txtCall")->text(), QString());
}

void TestNeededSpots::hoverShowsCountsAndTheRecentSpot()
{
    // A screen twice the design size with FormSize 75 gives the expected font of 8 × 2 × 0.75 =
    // 12.
    testing::FakeScreen screen(19200, 14400);
    logbook::preferences().FormSize = 75;
    QTest::mouseMove(grid("NH"));
    QCOMPARE(form->design().find("lblDupe")->fontSize(), 8 * 2 * 0.75);
    // These counts come from init's log: NH worked twice on 40 m and once on 20 m, three in all.
    QCOMPARE(label("lblDupe")->text(),
        QString("  New Hampshire   Total = 3\n  160 = 0   80 = 0   40 = 2   20 = 1   15 = 0   10 = 0"));

    spot("K1NH", "CQ SS NH", "3525.0");
    QTest::mouseMove(grid("MDC"));
    // Moving away and back makes the hover text be built again, now with the recent spot, whose
    // 3525.0 kHz reads as 3.525.
    QTest::mouseMove(grid("NH"));
    QCOMPARE(label("lblDupe")->text(),
        QString("  New Hampshire   Total = 3\n  160 = 0   80 = 0   40 = 2   20 = 1   15 = 0   10 = 0"
                "\n  Recent Spot: K1NH  -  3.525  -  20:30"));

    // Over the bare window the text goes.
    QWidget* surface = form->surface();
    QPoint bare;
    // Scans upward from the bottom, every third pixel each way, until it finds a point with no
    // child control under it.
    for (int y = surface->height() - 2; y > 0 && bare.isNull(); y -= 3) {
        for (int x = 2; x < surface->width(); x += 3) {
            if (!surface->childAt(x, y)) {
                bare = QPoint(x, y);
                break;
            }
        }
    }
    QVERIFY(!bare.isNull());
    QTest::mouseMove(surface, bare);
    QVERIFY(label("lblDupe")->text().isEmpty());
}

QTEST_MAIN(TestNeededSpots)
#include "tst_needed_spots.moc"
