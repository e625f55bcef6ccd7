// Spot clicks tune a rig that is being polled: the spectrum map's right
// click and a click on a section label send the rig the spot's frequency,
// through the real rig window, to a fake rig on a pseudo-terminal.

#include "log/records.h"
#include "log/section_grid.h"
#include "mainwin/form1.h"
#include "rig/rig_windows.h"
#include "spots/spectrum_map.h"
#include "spots/spot_line.h"
#include "spots/spot_table.h"
#include "spots/spots.h"
#include "support/fake_rig.h"
#include "support/fakes.h"
#include "support/log_fixture.h"
#include "support/modal_closer.h"
#include "support/rig_fixture.h"
#include "support/spot_lines.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

using testing::FakeRig;

class TestSpotTuning : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void spectrumMapRightClickTunesTheRig();
    void sectionLabelClickTunesTheRig();

private:
    void spot(const QString& call, const QString& khz, const QString& comment);

    std::unique_ptr<testing::LogFixture> fx;
    std::unique_ptr<testing::FakeTimers> timers;
    std::unique_ptr<mainwin::Form1> form;
};

void TestSpotTuning::init()
{
    spots::resetSpotTable();
    fx = std::make_unique<testing::LogFixture>();
    timers = std::make_unique<testing::FakeTimers>();
}

void TestSpotTuning::cleanup()
{
    form.reset();
    timers.reset();
    fx.reset();
    logbook::resetRecords();
    spots::resetSpotTable();
}

void TestSpotTuning::spot(const QString& call, const QString& khz, const QString& comment)
{
    form->spots().BandMapSpots(spots::cutSpotLine(testing::clusterSpotLine(call, khz, comment)));
}

void TestSpotTuning::spectrumMapRightClickTunesTheRig()
{
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    QVERIFY(testing::startPolling(form, "Kenwood"));
    rig.serve();
    spot("K1ABC", "7025.0", "CQ SS");

    testing::ModalCloser closer;
    bool clicked = false;
    closer.beforeDone = [&](QDialog* w) {
        auto* map = qobject_cast<spots::SpectrumMap*>(w);
        if (!map || !QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }))
            return;
        QWidget* label = map->design().widget("lblDXSpot_49");
        clicked = label->isVisible();
        QTest::mouseClick(label, Qt::RightButton);
    };
    closer.arm();
    form->menuItem("mnuViewSpectrumMap")->trigger();
    QVERIFY(clicked);
    QCOMPARE(rig.received(100), QByteArray("FA00007025000;"));
    QCOMPARE(form->control<QLineEdit>("txtCall")->text(), QString("K1ABC"));
}

void TestSpotTuning::sectionLabelClickTunesTheRig()
{
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    QVERIFY(testing::startPolling(form, "Kenwood"));
    rig.serve();
    spot("K3ABC", "3525.0", "CQ SS MDC");

    QLabel* mdc = form->view().Label10[size_t(logbook::sectionIndexOf("MDC"))];
    QTest::mouseClick(mdc, Qt::LeftButton);
    QCOMPARE(rig.received(100), QByteArray("FA00003525000;"));
    QCOMPARE(form->control<QLineEdit>("txtSec")->text(), QString("MDC"));
    QCOMPARE(form->control<QLineEdit>("txtCall")->text(), QString("K3ABC"));
}

QTEST_MAIN(TestSpotTuning)
#include "tst_spot_tuning.moc"
