// Spot clicks tune a rig that is being polled: the spectrum map's right
// click, a click on a section label, on the spot list and on the band map
// send the rig the spot's frequency, through the real rig window, to a fake
// rig on a pseudo-terminal. The tune runs on after the click while the
// operator goes on: a second click replaces it, typed keys go in at once.

#include "log/recent_contacts.h"
#include "log/records.h"
#include "log/section_grid.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "rig/rig_poller.h"
#include "rig/rig_windows.h"
#include "spots/packet_spot_window.h"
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
#include "support/stub_spot_link.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <memory>

using testing::FakeRig;

class TestSpotTuning : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void spectrumMapRightClickTunesTheRig();
    void sectionLabelClickTunesTheRig();
    void twoQuickClicksEndOnTheSecond_data();
    void twoQuickClicksEndOnTheSecond();
    void keysTypedDuringATuneGoInAtOnce();

private:
    void spot(const QString& call, const QString& khz, const QString& comment);
    // An Elecraft (its pauses before a frequency take 1.2 s) polled behind
    // `rig`, the spot area shown as the list or the band map on 20 m, with
    // K1ABC on 14.025 and then VE3XYZ on 14.035 in it.
    rig::RigControlfrm* pollWithSpots(FakeRig& rig, bool list);
    // A click on the spot of K1ABC (0) or VE3XYZ (1), on the list or the
    // band map, as the operator tunes with it.
    void clickSpot(bool list, int which);
    QString focused() const;

    QStringList linkLog;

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
    rig::RigControlfrm* w = testing::startPolling(form, "Kenwood");
    QVERIFY(w);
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
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(rig.received(100), QByteArray("FA00007025000;"));
    QCOMPARE(form->control<QLineEdit>("txtCall")->text(), QString("K1ABC"));
}

void TestSpotTuning::sectionLabelClickTunesTheRig()
{
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = testing::startPolling(form, "Kenwood");
    QVERIFY(w);
    rig.serve();
    spot("K3ABC", "3525.0", "CQ SS MDC");

    QLabel* mdc = form->view().Label10[size_t(logbook::sectionIndexOf("MDC"))];
    QTest::mouseClick(mdc, Qt::LeftButton);
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(rig.received(100), QByteArray("FA00003525000;"));
    QCOMPARE(form->control<QLineEdit>("txtSec")->text(), QString("MDC"));
    QCOMPARE(form->control<QLineEdit>("txtCall")->text(), QString("K3ABC"));
}

rig::RigControlfrm* TestSpotTuning::pollWithSpots(FakeRig& rig, bool list)
{
    rig::RigControlfrm* w = testing::startPolling(form, "Elecraft");
    if (!w)
        return nullptr;
    rig.serve(); // the first poll
    rig.answerInBackground();
    logbook::bandState().CurBand = "20";
    form->recentContacts().CreateListColumns();
    spots::PacketSpotfrm* packet = form->childWindows().packetSpot();
    for (const char* name : {spots::kTncLink, spots::kTelnetLink, spots::kAgwLink})
        packet->setLink(name, std::make_unique<testing::StubSpotLink>(name, linkLog));
    packet->List1->setCurrentItem(packet->List1->findItems("Telnet", Qt::MatchExactly).value(0));
    packet->txtTelnetPort->setText("7300");
    (list ? packet->OptList : packet->OptBand)->setChecked(true);
    packet->cmdDone_Click();
    spot("K1ABC", "14025.0", "CQ");
    spot("VE3XYZ", "14035.0", "CQ");
    form->spots().showWaitingSpotRows();
    form->spots().DisplayBandMapLabels();
    form->activateWindow();
    return QTest::qWaitForWindowActive(form.get()) ? w : nullptr;
}

void TestSpotTuning::clickSpot(bool list, int which)
{
    if (list) {
        // The newest row on top.
        auto* dx = form->control<QTreeView>("txtDX");
        QVERIFY(dx && dx->model() && dx->model()->rowCount() == 2);
        const QRect row = dx->visualRect(dx->model()->index(1 - which, 0));
        QTest::mouseClick(dx->viewport(), Qt::LeftButton, {}, row.center());
        return;
    }
    QLabel* label = form->control<QLabel>(which == 0 ? "lblDXSpot_48" : "lblDXSpot_49");
    QVERIFY(label && label->isVisible());
    QTest::mouseClick(label, Qt::RightButton);
}

QString TestSpotTuning::focused() const
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

void TestSpotTuning::twoQuickClicksEndOnTheSecond_data()
{
    QTest::addColumn<bool>("list");
    QTest::newRow("band map") << false;
    QTest::newRow("spot list") << true;
}

void TestSpotTuning::twoQuickClicksEndOnTheSecond()
{
    QFETCH(bool, list);
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = pollWithSpots(rig, list);
    QVERIFY(w);

    clickSpot(list, 0);
    QCOMPARE(form->control<QLineEdit>("txtCall")->text(), QString("K1ABC"));
    // The Tab of the click moves on from the call field, as typed.
    QTRY_VERIFY(focused() != "txtCall");
    // The operator thinks better of it and clicks the next spot while the
    // rig is still being tuned to the first.
    clickSpot(list, 1);
    QCOMPARE(form->control<QLineEdit>("txtCall")->text(), QString("VE3XYZ"));
    QVERIFY(testing::waitForRigCommand(*w));
    QTRY_COMPARE(rig.setHertz.load(), int64_t(14035000));
    // What was left of the first tune, its frequency, never went out.
    QCOMPARE(rig.sets.load(), 1);
    QCOMPARE(form->control<QLineEdit>("txtCall")->text(), QString("VE3XYZ"));
}

void TestSpotTuning::keysTypedDuringATuneGoInAtOnce()
{
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = pollWithSpots(rig, false);
    QVERIFY(w);

    clickSpot(false, 0);
    QTRY_VERIFY(focused() != "txtCall");
    auto* next = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(next);
    for (const char c : {'8', '5'})
        QTest::keyClick(form->windowHandle(), c);
    // In, in order, while the rig has not been given the spot's frequency.
    QCOMPARE(next->text(), QString("85"));
    QCOMPARE(rig.sets.load(), 0);
    QVERIFY(w->poller().commandRunning());
    QVERIFY(testing::waitForRigCommand(*w));
    QTRY_COMPARE(rig.setHertz.load(), int64_t(14025000));
    QCOMPARE(form->control<QLineEdit>("txtCall")->text(), QString("K1ABC"));
}

QTEST_MAIN(TestSpotTuning)
#include "tst_spot_tuning.moc"
