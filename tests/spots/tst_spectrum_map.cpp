// The spectrum map over the real main window: its rows and scales, its fit
// to the screen and the work area, the spot labels it places and colours,
// and the clicks on them (tune and close, or delete).

#include "log/dupe_check.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "platform/forms.h"
#include "spots/spectrum_map.h"
#include "spots/spot_line.h"
#include "spots/spot_table.h"
#include "spots/spots.h"
#include "support/fakes.h"
#include "support/log_fixture.h"
#include "support/main_window_test.h"
#include "support/modal_closer.h"
#include "support/spot_lines.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

class TestSpectrumMap : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void emptyTableShowsEveryFullWindow_data();
    void emptyTableShowsEveryFullWindow();
    void fitsTheScreenThenTheWorkArea_data();
    void fitsTheScreenThenTheWorkArea();
    void spotsStandOnTheirRows();
    void closeSpotsStandUnderTheirCaptions();
    void slotZeroIsPlacedOutsideTheNarrowedWindow();
    void anHourOldSpotEndsThePass();
    void openMapShowsSpotsAndNewArrivals();
    void rightClickTunesAndCloses_data();
    void rightClickTunesAndCloses();
    void rightClickOnAWorkedCallNamesTheDuplicateAtOnce();
    void otherClicksDelete_data();
    void otherClicksDelete();

private:
    void spot(const QString& call, const QString& khz);
    std::unique_ptr<spots::SpectrumMap> loadMap();
    QString caption(spots::SpectrumMap& map, int scaleLabel) const;
    QStringList rowCaptions(spots::SpectrumMap& map, int row) const;
    platform::Control& spotLabel(spots::SpectrumMap& map, int slot) const;
    platform::Control& line(spots::SpectrumMap& map, int row) const;
    // The centre of a label, in twips from the line's left end, as a share
    // of the line's length.
    double alongLine(spots::SpectrumMap& map, int slot, int row) const;
    // Opens the map from the menu and runs `drive` on it while it is shown.
    bool driveMap(const std::function<void(spots::SpectrumMap&)>& drive);

    std::unique_ptr<testing::FakeScreen> screen;
    QList<float> tuned;
};

void TestSpectrumMap::init()
{
    spots::resetSpotTable();
    newFolder();
    QVERIFY(showWindow());
    screen = std::make_unique<testing::FakeScreen>(platform::kDesignWidth, platform::kDesignHeight);
    tuned.clear();
    form->spots().calls().ChangeFrequency = [this](float mhz) { tuned << mhz; };
}

void TestSpectrumMap::cleanup()
{
    screen.reset();
    closeAll();
    spots::resetSpotTable();
}

void TestSpectrumMap::spot(const QString& call, const QString& khz)
{
    form->spots().BandMapSpots(spots::cutSpotLine(testing::clusterSpotLine(call, khz)));
}

std::unique_ptr<spots::SpectrumMap> TestSpectrumMap::loadMap()
{
    return std::make_unique<spots::SpectrumMap>(*form, form->spots());
}

QString TestSpectrumMap::caption(spots::SpectrumMap& map, int scaleLabel) const
{
    return map.control<QLabel>(QString("lblFreqSpot_%1").arg(scaleLabel))->text();
}

QStringList TestSpectrumMap::rowCaptions(spots::SpectrumMap& map, int row) const
{
    QStringList texts;
    for (int k = 0; k < 5; ++k)
        texts << caption(map, 5 * row + k);
    return texts;
}

platform::Control& TestSpectrumMap::spotLabel(spots::SpectrumMap& map, int slot) const
{
    return *map.design().find(QString("lblDXSpot_%1").arg(slot));
}

platform::Control& TestSpectrumMap::line(spots::SpectrumMap& map, int row) const
{
    return *map.design().find(QString("lineHF_%1").arg(row));
}

double TestSpectrumMap::alongLine(spots::SpectrumMap& map, int slot, int row) const
{
    const platform::Control& l = spotLabel(map, slot);
    const platform::Control& axis = line(map, row);
    return (l.left() + l.width() / 2 - axis.x1()) / (axis.x2() - axis.x1());
}

bool TestSpectrumMap::driveMap(const std::function<void(spots::SpectrumMap&)>& drive)
{
    // The map's load lets pending events run once before it is shown, so
    // the closer watches until the map is up rather than looking once.
    testing::ModalCloser closer;
    bool reached = false;
    closer.beforeDone = [&](QDialog* w) {
        auto* map = qobject_cast<spots::SpectrumMap*>(w);
        if (!map || !QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }))
            return;
        reached = true;
        drive(*map);
    };
    closer.arm();
    form->menuItem("mnuViewSpectrumMap")->trigger();
    return reached;
}

void TestSpectrumMap::emptyTableShowsEveryFullWindow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("160 m") << 0 << QStringList {"1.800", "1.850", "1.900", "1.950", "2.000"};
    QTest::newRow("30 m") << 3 << QStringList {"10.100", "10.113", "10.125", "10.137", "10.150"};
    QTest::newRow("20 m") << 4 << QStringList {"14.000", "14.088", "14.175", "14.263", "14.350"};
    QTest::newRow("2 m") << 10 << QStringList {"144.000", "145.000", "146.000", "147.000", "148.000"};
}

void TestSpectrumMap::emptyTableShowsEveryFullWindow()
{
    QFETCH(int, row);
    QFETCH(QStringList, texts);
    const auto map = loadMap();
    QCOMPARE(map->windowTitle(), QString(" HF Spectrum Map"));
    QCOMPARE(rowCaptions(*map, row), texts);
    // The captions hang under their quarter points of the row's line; an
    // end figure that would stick out past the row's strip moves in just
    // enough to stay on it.
    const platform::Control& axis = line(*map, row);
    const platform::Control& strip = *map->design().find(QString("lblHFSpots_%1").arg(row));
    for (int k = 0; k < 5; ++k) {
        platform::Control* tick = map->design().find(QString("lblFreqSpot_%1").arg(5 * row + k));
        QVERIFY(tick->widget()->isVisibleTo(map.get()));
        auto* figures = qobject_cast<QLabel*>(tick->widget());
        const double half
            = platform::pixelsToTwips(figures->fontMetrics().horizontalAdvance(figures->text()) + 2) / 2;
        const double quarter = axis.x1() + (axis.x2() - axis.x1()) * k / 4;
        const double centre = tick->left() + tick->width() / 2;
        if (quarter - half >= strip.left() && quarter + half <= strip.left() + strip.width())
            QCOMPARE(centre, quarter);
        else
            QCOMPARE(centre, k == 0 ? strip.left() + half : strip.left() + strip.width() - half);
        QCOMPARE(tick->top(), axis.y1() + 0.004 * map->design().window().height());
    }
    for (int slot = 0; slot < spots::kSpotSlots; ++slot)
        QVERIFY(!spotLabel(*map, slot).widget()->isVisibleTo(map.get()));
}

void TestSpectrumMap::fitsTheScreenThenTheWorkArea_data()
{
    QTest::addColumn<QSizeF>("screenSize");
    QTest::addColumn<QSizeF>("workArea");
    QTest::addColumn<double>("labelFont");
    QTest::newRow("design screen, taskbar below") << QSizeF(9600, 7200) << QSizeF(9600, 6600) << 6.75;
    QTest::newRow("twice as wide: fonts grow by 1.5 only")
        << QSizeF(19200, 14400) << QSizeF(18000, 14400) << 6.75 * 1.5;
    QTest::newRow("narrow screen: fonts by its width")
        << QSizeF(7200, 5400) << QSizeF(7200, 5100) << 6.75 * 0.75;
}

void TestSpectrumMap::fitsTheScreenThenTheWorkArea()
{
    QFETCH(QSizeF, screenSize);
    QFETCH(QSizeF, workArea);
    QFETCH(double, labelFont);
    screen->size = screenSize;
    screen->workArea = workArea;
    const auto map = loadMap();
    const platform::FormGeometry& w = map->design().window();
    QCOMPARE(QRectF(w.left(), w.top(), w.width(), w.height()), QRectF(QPointF(0, 0), workArea));
    // Every control stretched in proportion: the screen's factor, then the
    // work area's over the screen's.
    const double wx = workArea.width() / 9600;
    const double hy = workArea.height() / 7200;
    const platform::Control* strip = map->design().find("lblHFSpots_10");
    QCOMPARE(strip->left(), 120 * wx);
    QCOMPARE(strip->top(), (120 + 6000) * hy);
    QCOMPARE(strip->width(), 9255 * wx);
    const platform::Control& axis = line(*map, 10);
    QCOMPARE(axis.x2(), 9120 * wx);
    QCOMPARE(axis.y1(), (360 + 6000) * hy);
    QCOMPARE(spotLabel(*map, 0).fontSize(), labelFont);
    QCOMPARE(map->design().find("lblFreqSpot_54")->fontSize(), labelFont);
}

void TestSpectrumMap::closeSpotsStandUnderTheirCaptions()
{
    // Two spots a tenth of a kilohertz apart: each caption of the row says
    // something new, and the spot on 7.028 stands under the caption 7.028.
    spot("K1ABC", "7028.0");
    spot("W2XYZ", "7028.1");
    const auto map = loadMap();
    map->BandMapLabelDisplay();
    QCOMPARE(rowCaptions(*map, 2), (QStringList {"7.027", "7.028", "7.029", "7.030", "7.031"}));
    QVERIFY(qAbs(alongLine(*map, 48, 2) - 0.25) < 1e-3);
    QVERIFY(qAbs(alongLine(*map, 49, 2) - 0.275) < 1e-3);
}

void TestSpectrumMap::spotsStandOnTheirRows()
{
    spot("K1ABC", "14025.0");
    spot("W2XYZ", "14070.0");
    spot("VE3AAA", "10120.0");
    spot("N4BBB", "5357.0");
    const auto map = loadMap();
    map->BandMapLabelDisplay();
    QCOMPARE(rowCaptions(*map, 4), (QStringList {"14.024", "14.036", "14.047", "14.059", "14.071"}));

    // Slots 46 to 49 hold the four spots, oldest first.
    const platform::Control& k1 = spotLabel(*map, 46);
    const platform::Control& w2 = spotLabel(*map, 47);
    const platform::Control& ve3 = spotLabel(*map, 48);
    const platform::Control& n4 = spotLabel(*map, 49);
    for (const platform::Control* l : {&k1, &w2})
        QCOMPARE(l->top() + l->height(), line(*map, 4).y1());
    QVERIFY(qAbs(alongLine(*map, 46, 4) - 1.0 / 47) < 1e-3);
    QVERIFY(qAbs(alongLine(*map, 47, 4) - 46.0 / 47) < 1e-3);
    QCOMPARE(ve3.top() + ve3.height(), line(*map, 3).y1());
    QCOMPARE(rowCaptions(*map, 3).first(), QString("10.100")); // one spot: the whole window
    QVERIFY(qAbs(alongLine(*map, 48, 3) - 0.4) < 1e-3);
    for (const platform::Control* l : {&k1, &w2, &ve3})
        QVERIFY(l->widget()->isVisibleTo(map.get()));

    auto* k1Label = static_cast<QLabel*>(k1.widget());
    QCOMPARE(k1Label->text(), QString("K1"));
    QCOMPARE(k1Label->toolTip(), QString("K1ABC  14.025  20:30:15"));
    QCOMPARE(platform::foreColor(k1Label), QColor(255, 255, 128));
    // 60 m has no row: captioned, never shown.
    auto* n4Label = static_cast<QLabel*>(n4.widget());
    QCOMPARE(n4Label->text(), QString("N4"));
    QCOMPARE(n4Label->toolTip(), QString("N4BBB  5.357  20:30:15"));
    QVERIFY(!n4Label->isVisibleTo(map.get()));
}

void TestSpectrumMap::slotZeroIsPlacedOutsideTheNarrowedWindow()
{
    spots::SpotTable& t = spots::spotTable();
    const QDateTime now = fx->clock.local;
    const QList<QPair<int, float>> filled = {{0, 14.300f}, {48, 14.025f}, {49, 14.070f}};
    for (const auto& [slot, mhz] : filled) {
        t.SpotCall[size_t(slot)] = "K1ABC";
        t.SpotPrefix[size_t(slot)] = "K1";
        t.SpotFreq[size_t(slot)] = mhz;
        t.SpotTime[size_t(slot)] = now;
    }
    // Slots 1 to 47 hold spots deleted from a map (frequency 0) filed just
    // now, so that the pass goes on through them down to slot 0.
    for (int slot = 1; slot < 48; ++slot)
        t.SpotTime[size_t(slot)] = now;
    const auto map = loadMap();
    map->BandMapLabelDisplay();
    QCOMPARE(caption(*map, 24), QString("14.071"));
    QVERIFY(spotLabel(*map, 0).widget()->isVisibleTo(map.get()));
    QVERIFY2(alongLine(*map, 0, 4) > 1.0, "beyond the right end of the line");
}

void TestSpectrumMap::anHourOldSpotEndsThePass()
{
    spot("K1ABC", "14025.0");
    fx->clock.advance(1800);
    spot("W2XYZ", "7025.0");
    fx->clock.advance(1800);
    spot("K3CCC", "5357.0"); // on no row, and fresh
    spot("N4DDD", "21025.0");
    const auto map = loadMap();
    map->BandMapLabelDisplay();
    auto shown = [&](int slot) { return spotLabel(*map, slot).widget()->isVisibleTo(map.get()); };
    QVERIFY(shown(49));
    QVERIFY(!shown(48));
    QVERIFY2(shown(47), "half an hour: still shown");
    QCOMPARE(platform::foreColor(spotLabel(*map, 47).widget()), QColor(192, 192, 192));
    QVERIFY2(!shown(46), "an hour: gone");
}

void TestSpectrumMap::openMapShowsSpotsAndNewArrivals()
{
    spot("K1ABC", "14025.0");
    bool placedOnOpening = false;
    bool placedOnArrival = false;
    QVERIFY(driveMap([&](spots::SpectrumMap& map) {
        placedOnOpening = spotLabel(map, 49).widget()->isVisible();
        spot("W2XYZ", "7025.0");
        // Drawn as soon as the read that brought it has been handled.
        placedOnArrival = QTest::qWaitFor([&] {
            return spotLabel(map, 49).widget()->isVisible()
                && static_cast<QLabel*>(spotLabel(map, 49).widget())->text() == "W2";
        });
        map.close();
    }));
    QVERIFY2(placedOnOpening, "the activation places the spots");
    QVERIFY2(placedOnArrival, "a new spot is placed while the map is open");
    QCOMPARE(form->spots().spectrumMap(), nullptr);
}

void TestSpectrumMap::rightClickTunesAndCloses_data()
{
    // Spots filed while the rig is being tuned (or while a box about a
    // failed change stands) take the clicked spot's slot.
    QTest::addColumn<int>("arriving");
    QTest::newRow("no spot meanwhile") << 0;
    QTest::newRow("spots filed while the rig is tuned") << 2;
}

void TestSpectrumMap::rightClickTunesAndCloses()
{
    QFETCH(int, arriving);
    spot("K1ABC", "14025.0");
    spot("W2XYZ", "7025.0");
    form->spots().calls().ChangeFrequency = [&](float mhz) {
        tuned << mhz;
        for (int i = 0; i < arriving; ++i)
            spot(QString("N%1NEW").arg(i), "14030.0");
    };
    QPointer<spots::SpectrumMap> opened;
    QVERIFY(driveMap([&](spots::SpectrumMap& map) {
        opened = &map;
        QTest::mouseClick(spotLabel(map, 48).widget(), Qt::RightButton);
        QVERIFY2(!map.isVisible(), "hidden at once");
    }));
    QVERIFY2(opened.isNull(), "unloaded by its opener");
    QCOMPARE(tuned, QList<float> {14.025f});
    QCOMPARE(spots::spotTable().SpotCall[48 - arriving], QString("K1ABC"));
    QCOMPARE(spots::spotTable().SpotFreq[48 - arriving], 14.025f);
    QCOMPARE(field("txtCall")->text(), QString("K1ABC"));
    // The Tab that follows takes the entry row on from the call field.
    QTRY_VERIFY(!focused().isEmpty() && focused() != "txtCall");
}

void TestSpectrumMap::rightClickOnAWorkedCallNamesTheDuplicateAtOnce()
{
    // W0ZZ is in the log. The map closes under the click, and the main
    // window takes the keyboard back at once: leaving the call finds the
    // duplicate within the click, before any key the operator typed behind
    // it is taken.
    fx->writeFile("log.txt", testing::makeLog(1));
    form->mnuopen2();
    spot("W0ZZ", "14025.0");
    QString line;
    QString call;
    QVERIFY(driveMap([&](spots::SpectrumMap& map) {
        QTest::mouseClick(spotLabel(map, 49).widget(), Qt::RightButton);
        line = label("lblDialog")->text();
        call = field("txtCall")->text();
    }));
    QCOMPARE(tuned, QList<float> {14.025f});
    QCOMPARE(line, logbook::duplicateMessage(logbook::contactLog().row(1), 1));
    QCOMPARE(call, QString());
}

void TestSpectrumMap::otherClicksDelete_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestSpectrumMap::otherClicksDelete()
{
    QFETCH(Qt::MouseButton, button);
    spot("K1ABC", "14025.0");
    spot("W2XYZ", "14070.0");
    spot("K3CCC", "14100.0");
    QStringList afterDelete;
    bool hiddenAtOnce = false;
    QVERIFY(driveMap([&](spots::SpectrumMap& map) {
        QTest::mouseClick(spotLabel(map, 49).widget(), button);
        hiddenAtOnce = !spotLabel(map, 49).widget()->isVisible() && map.isVisible();
        afterDelete = rowCaptions(map, 4);
        map.close();
    }));
    QVERIFY(hiddenAtOnce);
    QVERIFY(tuned.isEmpty());
    QCOMPARE(spots::spotTable().SpotFreq[49], 0.0f);
    QCOMPARE(spots::spotTable().SpotCall[49], QString("K3CCC"));
    // Redrawn without it: the row narrows to the two left.
    QCOMPARE(afterDelete.first(), QString("14.024"));
    QCOMPARE(afterDelete.last(), QString("14.071"));
    QVERIFY(field("txtCall")->text().isEmpty());
}

QTEST_MAIN(TestSpectrumMap)
#include "tst_spectrum_map.moc"
