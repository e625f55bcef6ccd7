// A keyer window reaches the main window only through the interface it is
// made with: the caption and the band switch, as the keying code sees them.

#include "keying/cw_window.h"
#include "log/main_window.h"
#include "log/records.h"
#include "mainwin/band_selection.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "platform/seqfile.h"
#include "support/main_window_test.h"
#include "support/window_snapshot.h"

#include <QAction>
#include <QLabel>
#include <QTest>

class TestMainWindowLink : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void captionAndBandThroughTheInterface_data();
    void captionAndBandThroughTheInterface();
};

void TestMainWindowLink::init()
{
    newFolder();
    QVERIFY(showWindow());
}

void TestMainWindowLink::cleanup()
{
    closeAll();
}

void TestMainWindowLink::captionAndBandThroughTheInterface_data()
{
    QTest::addColumn<float>("frequency");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("rigFreq");
    QTest::newRow("into 20 m") << 14.025f << "20"
                               << "14.025";
    QTest::newRow("160 m, no leading zero lost") << 1.8305f << "160"
                                                 << "1.831";
    QTest::newRow("on a band edge: outside every band") << 14.3501f << "40"
                                                        << "14.350";
}

void TestMainWindowLink::captionAndBandThroughTheInterface()
{
    QFETCH(float, frequency);
    QFETCH(QString, band);
    QFETCH(QString, rigFreq);
    logbook::bandState().CurBand = "40";
    form->bandSelection()->showCurrentBand();

    // The CW keyer window as the main window makes it: all it holds of the
    // main window is the interface.
    keying::CWFrm* keyer = form->childWindows().cwFrm();
    logbook::MainWindow& main = keyer->mainWindow();

    QCOMPARE(main.caption(), form->windowTitle());
    QVERIFY(main.caption().startsWith("Tesmar's Quenda 4.7"));
    QCOMPARE(main.caption().left(50).size(), 50);

    const QMap<QString, QString> before = testing::windowSnapshot(*form);
    const logbook::BandState stateBefore = logbook::bandState();
    main.BandFreqConversion(frequency);
    QCOMPARE(logbook::bandState().CurBand, band);
    QCOMPARE(logbook::bandState().RigFreq, rigFreq);
    // Switched exactly as the band menu does: label, tick, saved; and
    // nothing else of the window changed.
    QCOMPARE(label("Label30")->text(), band);
    QVERIFY(form->menuItem("mnu" + band)->isChecked());
    QStringList changed;
    for (const QString& item : testing::changedItems(before, testing::windowSnapshot(*form)))
        changed << item.section('/', -1); // the control's name
    changed.sort();
    if (band != "40") {
        QStringList expected {"Label30", "mnu" + band, "mnu40"};
        expected.sort();
        QCOMPARE(changed, expected);
        auto r = platform::SeqReader::open(fx->dir.filePath("nspref.txt"));
        QVERIFY(r);
        for (int item = 1; item < 10; ++item)
            r->readText();
        QCOMPARE(r->readText().value_or("(short)"), band);
    } else {
        QCOMPARE(changed, QStringList());
        QCOMPARE(logbook::bandState().BandTimeStart, stateBefore.BandTimeStart);
    }
}

QTEST_MAIN(TestMainWindowLink)
#include "tst_main_window_link.moc"
