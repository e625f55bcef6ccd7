// Band selection on a small window holding the Band menu items, the band
// label and the band map's two displays, saving into a real "nspref.txt".

#include "keying/keying_state.h"
#include "log/records.h"
#include "mainwin/band_selection.h"
#include "mainwin/form1.h"
#include "mainwin/subsystem_calls.h"
#include "platform/seqfile.h"
#include "start/folders.h"
#include "support/call_log.h"
#include "support/log_fixture.h"
#include "support/window_snapshot.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeView>

// Each test builds a bare QWidget carrying the object names the band code is handed: six Band menu
// items, the band label Label30 and the band map's lblDX and txtDX. The BandSelection built on it
// saves into the fixture's folder.
class TestBandSelection : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuChoosesTheBand_data();
    void menuChoosesTheBand();
    void choosingTheCurrentBandAgainRestartsItsTime();
    void clicksOnTheBandLabelCycleThroughTheBands();
    void rigFrequencyMovesTheBand_data();
    void rigFrequencyMovesTheBand();
    void bandThatCannotBeSaved();
    void startUpShowsTheStoredBand_data();
    void startUpShowsTheStoredBand();
    void mainWindowLogsTheRigFrequency();
    void theModeReachesNoFieldOfTheLogOrTheWindow();

private:
    // Walks contestBands() in order and lists the bands whose menu item is checked. root defaults
    // to the test window; the Form1 tests pass the real window instead.
    QStringList tickedBands(const QObject* root = nullptr) const;
    QString savedBand() const; // item 10 of "nspref.txt"; "-" when there is no file

    std::unique_ptr<testing::LogFixture> fx;
    std::unique_ptr<QWidget> window;
    QLabel* label30 = nullptr;
    QLabel* lblDX = nullptr;
    QTreeView* txtDX = nullptr;
    mainwin::BandSelection* bands = nullptr;
    // The band map's two procedures, counted.
    mainwin::SubsystemCalls calls;
    // Counts the two band-map procedures by name, through the hooks watch installs in init.
    testing::CallLog bandMap;
};

void TestBandSelection::init()
{
    fx = std::make_unique<testing::LogFixture>();
    bandMap.calls.clear();
    // The empty lambdas make each call count and do nothing more.
    bandMap.watch(calls.SetBandMapScale, [] {});
    bandMap.watch(calls.DisplayBandMapLabels, [] {});

    window = std::make_unique<QWidget>();
    window->resize(400, 300);
    auto* bandMenu = new QMenu(window.get());
    // Six items, each with its name minus the "mnu" prefix as text, such as "160".
    for (QString name : {"mnu160", "mnu80", "mnu40", "mnu20", "mnu15", "mnu10"}) {
        auto* item = bandMenu->addAction(name.mid(3));
        item->setObjectName(name);
    }
    label30 = new QLabel("40", window.get());
    label30->setObjectName("Label30");
    label30->setGeometry(10, 10, 60, 30);
    lblDX = new QLabel(window.get());
    lblDX->setObjectName("lblDX");
    lblDX->setGeometry(10, 50, 100, 20);
    // lblDX and txtDX start hidden. menuChoosesTheBand shows that their visibility decides which
    // band-map procedures run.
    lblDX->hide();
    txtDX = new QTreeView(window.get());
    txtDX->setObjectName("txtDX");
    txtDX->setGeometry(10, 80, 200, 100);
    txtDX->hide();
    bands = new mainwin::BandSelection(window.get(), calls);
    // This shows the current band on the label and in the ticks without saving;
    // startUpShowsTheStoredBand checks that no file appears.
    bands->showCurrentBand();
}

void TestBandSelection::cleanup()
{
    // Resetting the window deletes the widgets it parents, so label30, lblDX and txtDX are set
    // again by the next init.
    window.reset();
    fx.reset();
}

QStringList TestBandSelection::tickedBands(const QObject* root) const
{
    QStringList out;
    for (const auto& b : mainwin::contestBands()) {
        if ((root ? root : window.get())->findChild<QAction*>(b.menuItem)->isChecked())
            out << b.band;
    }
    return out;
}

QString TestBandSelection::savedBand() const
{
    auto r = platform::SeqReader::open(fx->dir.filePath("nspref.txt"));
    if (!r)
        return "-";
    for (int item = 1; item < 10; ++item)
        r->readText();
    return r->readText().value_or("(short)");
}

void TestBandSelection::menuChoosesTheBand_data()
{
    QTest::addColumn<bool>("mapShown");
    QTest::addColumn<bool>("listShown");
    QTest::addColumn<int>("scaleCalls");
    QTest::addColumn<int>("redrawCalls");
    // Hidden map and list call nothing. A shown list calls only the scale procedure, and a shown
    // map calls scale and redraw once each.
    QTest::newRow("no band map and no spot list") << false << false << 0 << 0;
    QTest::newRow("spot list shown: scale only") << false << true << 1 << 0;
    QTest::newRow("band map shown: scale and redraw") << true << false << 1 << 1;
}

void TestBandSelection::menuChoosesTheBand()
{
    QFETCH(bool, mapShown);
    QFETCH(bool, listShown);
    QFETCH(int, scaleCalls);
    QFETCH(int, redrawCalls);
    lblDX->setVisible(mapShown);
    txtDX->setVisible(listShown);
    // The rig frequency is set to show that choosing a band by menu leaves it alone.
    logbook::bandState().RigFreq = "7.025";
    fx->clock.local = QDateTime(QDate(2012, 11, 3), QTime(21, 0, 5));

    window->findChild<QAction*>("mnu15")->trigger();

    QCOMPARE(logbook::bandState().CurBand, QString("15"));
    QCOMPARE(label30->text(), QString("15"));
    QCOMPARE(tickedBands(), QStringList {"15"});
    QCOMPARE(savedBand(), QString("15"));
    // Choosing a band restarts the time on band at the clock's local time.
    QCOMPARE(logbook::bandState().BandTimeStart, fx->clock.local);
    QCOMPARE(logbook::bandState().RigFreq, QString("7.025"));
    QCOMPARE(bandMap.count("SetBandMapScale"), scaleCalls);
    QCOMPARE(bandMap.count("DisplayBandMapLabels"), redrawCalls);
    QVERIFY(fx->prompts.records.isEmpty());
}

void TestBandSelection::choosingTheCurrentBandAgainRestartsItsTime()
{
    auto* item40 = window->findChild<QAction*>("mnu40");
    QVERIFY(item40->isChecked());
    item40->trigger();
    QCOMPARE(logbook::bandState().BandTimeStart, fx->clock.local);
    QCOMPARE(savedBand(), QString("40"));
    QCOMPARE(tickedBands(), QStringList {"40"}); // the item's own toggle does not untick it

    // Ten minutes later, choosing the same band again restarts the time once more.
    fx->clock.advance(600);
    item40->trigger();
    QCOMPARE(logbook::bandState().BandTimeStart, fx->clock.local);
    QCOMPARE(tickedBands(), QStringList {"40"});
}

void TestBandSelection::clicksOnTheBandLabelCycleThroughTheBands()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QStringList seen;
    for (int i = 0; i < 6; ++i) {
        QTest::mouseClick(label30, Qt::LeftButton);
        seen << label30->text();
        QCOMPARE(tickedBands(), QStringList {label30->text()});
        QCOMPARE(savedBand(), label30->text());
    }
    // Each left click moves to the next band in the order 40, 20, 15, 10, 160, 80, wrapping from
    // 10 back to 160. Each step is saved, and six clicks come back to 40.
    QCOMPARE(seen, (QStringList {"20", "15", "10", "160", "80", "40"}));

    // A right click is no click, and a band that is none of the six stays.
    QTest::mouseClick(label30, Qt::RightButton);
    QCOMPARE(logbook::bandState().CurBand, QString("40"));
    // "17" is none of the six. The file is removed so that savedBand returning "-" proves the
    // click saved nothing.
    logbook::bandState().CurBand = "17";
    QFile::remove(fx->dir.filePath("nspref.txt"));
    QTest::mouseClick(label30, Qt::LeftButton);
    QCOMPARE(logbook::bandState().CurBand, QString("17"));
    QCOMPARE(savedBand(), QString("-"));
}

void TestBandSelection::rigFrequencyMovesTheBand_data()
{
    // The rig frequency is kept with three decimals: 14.02537 gives "14.025" and 10.12 gives
    // "10.120". The edges 1.8 and 2.0 both give 160, and 28.0 and 29.7 both give 10, while 29.75
    // gives none. Frequencies outside the six bands keep the band but are still stored. Zero or
    // below stores an empty frequency.
    QTest::addColumn<QString>("before");
    QTest::addColumn<float>("mhz");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("rigFreq");

    QTest::newRow("20 m from 40 m") << "40" << 14.02537f << "20"
                                    << "14.025";
    QTest::newRow("already on 20 m") << "20" << 14.025f << "20"
                                     << "14.025";
    QTest::newRow("30 m is no contest band") << "40" << 10.12f << "40"
                                             << "10.120";
    QTest::newRow("6 m is no contest band") << "40" << 50.1f << "40"
                                            << "50.100";
    QTest::newRow("160 m lower edge") << "40" << 1.8f << "160"
                                      << "1.800";
    QTest::newRow("160 m upper edge") << "40" << 2.0f << "160"
                                      << "2.000";
    QTest::newRow("10 m lower edge") << "40" << 28.0f << "10"
                                     << "28.000";
    QTest::newRow("10 m upper edge") << "40" << 29.7f << "10"
                                     << "29.700";
    QTest::newRow("just above 10 m") << "40" << 29.75f << "40"
                                     << "29.750";
    QTest::newRow("80 m, three decimals") << "40" << 3.5f << "80"
                                          << "3.500";
    QTest::newRow("whole MHz") << "80" << 7.0f << "40"
                               << "7.000";
    QTest::newRow("nothing decoded yet") << "40" << 0.0f << "40"
                                         << "";
    QTest::newRow("below zero") << "40" << -1.0f << "40"
                                << "";
}

void TestBandSelection::rigFrequencyMovesTheBand()
{
    QFETCH(QString, before);
    QFETCH(float, mhz);
    QFETCH(QString, after);
    QFETCH(QString, rigFreq);
    logbook::bandState().CurBand = before;
    logbook::bandState().RigFreq = "7.010";
    bands->showCurrentBand();
    // The time on band is set an hour back, so a restart shows as a different value.
    const QDateTime bandStart = fx->clock.local.addSecs(-3600);
    logbook::bandState().BandTimeStart = bandStart;

    bands->BandFreqConversion(mhz);

    QCOMPARE(logbook::bandState().CurBand, after);
    QCOMPARE(label30->text(), after);
    QCOMPARE(tickedBands(), QStringList {after});
    QCOMPARE(logbook::bandState().RigFreq, rigFreq);
    // Only a change of band is saved and restarts the time on band.
    const bool changed = before != after;
    QCOMPARE(savedBand(), changed ? after : QString("-"));
    QCOMPARE(logbook::bandState().BandTimeStart, changed ? fx->clock.local : bandStart);
}

void TestBandSelection::bandThatCannotBeSaved()
{
    // ProgDir points to a folder that does not exist, so every save fails.
    start::folders().ProgDir = fx->dir.filePath("gone");
    logbook::bandState().RigFreq = "7.010";

    // From the rig: silent, and the band is in use all the same; so is the
    // rig's frequency, so that the next contact is on 20 m at 14.025.
    bands->BandFreqConversion(14.025f);
    QCOMPARE(logbook::bandState().CurBand, QString("20"));
    QCOMPARE(label30->text(), QString("20"));
    QCOMPARE(tickedBands(), QStringList {"20"});
    QCOMPARE(logbook::bandState().RigFreq, QString("14.025"));
    QVERIFY(fx->prompts.records.isEmpty());

    // From the menu: the operator is told.
    window->findChild<QAction*>("mnu80")->trigger();
    QCOMPARE(logbook::bandState().CurBand, QString("80"));
    QCOMPARE(tickedBands(), QStringList {"80"});
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, QString("Unable to write file."));
}

void TestBandSelection::startUpShowsTheStoredBand_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("ticked");
    QTest::newRow("20") << "20" << QStringList {"20"};
    QTest::newRow("160") << "160" << QStringList {"160"};
    // "040" ticks 40 while the label shows "040" as stored.
    QTest::newRow("compared as a number") << "040" << QStringList {"40"};
    QTest::newRow("not a contest band") << "17" << QStringList {};
}

void TestBandSelection::startUpShowsTheStoredBand()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, ticked);
    logbook::bandState().CurBand = stored;
    bands->showCurrentBand();
    QCOMPARE(label30->text(), stored);
    QCOMPARE(tickedBands(), ticked);
    QCOMPARE(savedBand(), QString("-"));
    // Showing the band at start does not start the time on band.
    QVERIFY(logbook::bandState().BandTimeStart.isNull());
}

void TestBandSelection::mainWindowLogsTheRigFrequency()
{
    keying::resetKeyingState();
    mainwin::Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.mnuopen2();
    auto* band = form.control<QLabel>("Label30");
    // Fills the five entry boxes and presses Return with the focus on txtSec, which logs a contact
    // that QSOCount counts.
    auto logByEnter = [&form](const QString& call) {
        form.control<QLineEdit>("txtNum")->setText("1");
        form.control<QLineEdit>("txtPre")->setText("A");
        form.control<QLineEdit>("txtCall")->setText(call);
        form.control<QLineEdit>("txtCK")->setText("85");
        form.control<QLineEdit>("txtSec")->setText("CT");
        form.control<QLineEdit>("txtSec")->setFocus();
        QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    };

    // 14.02537 MHz gives band 20 and rig frequency "14.025", which the contact then carries as
    // LogFreq.
    float frequency = 14.02537f;
    form.BandFreqConversion(frequency);
    QCOMPARE(band->text(), QString("20"));
    QCOMPARE(tickedBands(&form), QStringList {"20"});
    QCOMPARE(savedBand(), QString("20"));
    logByEnter("K1ABC");
    QCOMPARE(logbook::contactLog().QSOCount, 1);
    QCOMPARE(logbook::contactLog().row(1).LogBand, QString("20"));
    QCOMPARE(logbook::contactLog().row(1).LogFreq, QString("14.025"));

    // 29.75 MHz lies outside the bands, so the label stays at 20 while the rig frequency is
    // updated.
    frequency = 29.75f;
    form.BandFreqConversion(frequency);
    QCOMPARE(band->text(), QString("20"));
    QCOMPARE(logbook::bandState().RigFreq, QString("29.750"));

    // Nothing decoded: the next contact carries no frequency.
    frequency = 0;
    form.BandFreqConversion(frequency);
    logByEnter("K2ABC");
    QCOMPARE(logbook::contactLog().QSOCount, 2);
    QCOMPARE(logbook::contactLog().row(2).LogFreq, QString());

    // The real Band menu and band label.
    form.menuItem("mnu160")->trigger();
    QCOMPARE(band->text(), QString("160"));
    QCOMPARE(tickedBands(&form), QStringList {"160"});
    // A left click on the real label steps from 160 to 80, the same cycle as on the test window.
    QTest::mouseClick(band, Qt::LeftButton);
    QCOMPARE(band->text(), QString("80"));
    QCOMPARE(tickedBands(&form), QStringList {"80"});
    QCOMPARE(savedBand(), QString("80"));
}

void TestBandSelection::theModeReachesNoFieldOfTheLogOrTheWindow()
{
    // The rig's mode is handed to the main window, which has no use for it:
    // it must show up nowhere, neither at once nor in the next contact.
    keying::resetKeyingState();
    mainwin::Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.mnuopen2();
    form.BandFreqConversion(14.025f);
    // The snapshot maps each item of the window to its text. changedItems comparing two snapshots
    // must find nothing changed.
    const QMap<QString, QString> before = testing::windowSnapshot(form);
    // The mode text is unlike anything else in the window or log, so any appearance can only come
    // from the mode.
    const QString mode = "QMODEQ";
    QString handed = mode;
    form.ModeSelection(handed);
    const QMap<QString, QString> after = testing::windowSnapshot(form);
    QCOMPARE(testing::changedItems(before, after), QStringList());

    form.control<QLineEdit>("txtNum")->setText("1");
    form.control<QLineEdit>("txtPre")->setText("A");
    form.control<QLineEdit>("txtCall")->setText("K1ABC");
    form.control<QLineEdit>("txtCK")->setText("85");
    form.control<QLineEdit>("txtSec")->setText("CT");
    form.control<QLineEdit>("txtSec")->setFocus();
    QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    QCOMPARE(logbook::contactLog().QSOCount, 1);
    const logbook::LogRecord& r = logbook::contactLog().row(1);
    // filter(mode) keeps the fields that contain the mode text, and none may.
    const QStringList fields {r.LogNumSent, r.LogNumRec, r.LogPre, r.LogCall, r.LogCk, r.LogSec, r.LogDate,
        r.LogTime, r.LogBand, r.LogFreq};
    QCOMPARE(fields.filter(mode), QStringList());
    QCOMPARE(r.LogFreq, QString("14.025"));
    const QMap<QString, QString> logged = testing::windowSnapshot(form);
    // Every snapshot item is checked, and the failure message names the item's key.
    for (auto item = logged.cbegin(); item != logged.cend(); ++item)
        QVERIFY2(!item.value().contains(mode), qPrintable(item.key()));
    // The log file on disk must not hold the mode either.
    QVERIFY(!fx->readFile("log.txt").contains(mode.toLatin1()));
}

QTEST_MAIN(TestBandSelection)
#include "tst_band_selection.moc"
