// The section map: the shipped picture's areas, and the window opened from
// the real main window's Map menu over a log read from "log.txt", with the
// fill colours drawn from set random values.

#include "log/records.h"
#include "log/section_grid.h"
#include "mainwin/form1.h"
#include "platform/screen.h"
#include "reports/flood_fill.h"
#include "reports/section_areas.h"
#include "reports/section_map.h"
#include "support/fakes.h"
#include "support/main_window_test.h"
#include "support/modal_closer.h"

#include <QLabel>
#include <QSet>
#include <QTest>

using reports::kSectionAreas;
using reports::seedOf;

namespace {

// kWhite and kBlack are the only two colours the shipped picture may hold: area insides are white
// and borders black. Both fill checks below rely on this split.
const QColor kWhite(255, 255, 255), kBlack(0, 0, 0);

// The section's colour in these tests: unlike every other, and drawn from
// its place in the section table.
QColor colourOf(int k)
{
    // Red equals k, so no two sections share a colour. For k = 1 this gives (1, 250, 7) and for k
    // = 2 it gives (2, 248, 14). The modulo keeps blue in 0..253.
    return QColor(k, 255 - 2 * k - 3, (7 * k) % 254);
}

// A random value that gives exactly `c` as a channel.
double drawFor(int c)
{
    // Returns the midpoint of the slot [c/254, (c+1)/254). For c = 7, 7.5/254 ≈ 0.0295, and 0.0295
    // × 254 = 7.5 truncates back to 7 with half a step of margin either way.
    return (c + 0.5) / 254.0;
}

// Counts pixels exactly equal to black. A fill that ran over a border would lower this count, so
// an unchanged count shows the borders are whole.
int blackPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == kBlack;
    return n;
}

} // namespace

// Each test works the real main window from MainWindowTest, with a fresh fake random source and
// fake timers made in init.
class TestSectionMap : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void shippedPictureHasClosedAreas();
    void windowAsLoaded();
    void fillsWorkedSections_data();
    void fillsWorkedSections();
    void blackDrawsNeverFloodTheBorders();
    void floodFillIsFourConnectedAndExact();

private:
    // Opens the map from the menu with the log given; the fill pass runs
    // when the test fires Timer1. Returns the picture after the pass.
    QImage openMap(const QStringList& sections, bool* hintShown = nullptr, QImage* before = nullptr);

    // Hands out queued values in order and counts reseeds. When nothing is queued, the draws are
    // 0.
    testing::FakeRandom* random = nullptr;
    // Lets a test find a timer by name and fire it by hand, so the map's fill pass runs only when
    // the test says.
    testing::FakeTimers* timers = nullptr;
};

// The fakes are made before showWindow, in a folder new to this test.
void TestSectionMap::init()
{
    newFolder();
    random = new testing::FakeRandom;
    timers = new testing::FakeTimers;
    QVERIFY(showWindow());
}

// The windows are closed before the fakes they were run with are deleted.
void TestSectionMap::cleanup()
{
    closeAll();
    delete timers;
    delete random;
}

// An empty list writes no log and opens nothing, so the map then shows the log the window started
// with. With a non-empty list, log.txt is written before mnuopen2 reads it.
QImage TestSectionMap::openMap(const QStringList& sections, bool* hintShown, QImage* before)
{
    if (!sections.isEmpty()) {
        fx->writeFile("log.txt", testing::makeLog(int(sections.size()), sections));
        form->mnuopen2();
    }
    QImage after;
    // The checks run inside beforeDone because the map is modal: choose does not return until it
    // closes, and by then the dialog is gone.
    testing::ModalCloser closer;
    closer.beforeDone = [&](QDialog* w) {
        auto* map = qobject_cast<reports::SectionMap*>(w);
        QVERIFY(map);
        if (hintShown)
            *hintShown = map->findChild<QLabel*>("Label1")->isVisible();
        if (before)
            *before = map->picture();
        // Timer1 must have an interval of 1 and fire exactly once. A second fire() returning false
        // shows the pass stopped its own timer after one run.
        testing::FakeTimer* t = timers->find("Timer1");
        QVERIFY(t);
        QCOMPARE(t->interval(), 1);
        QVERIFY(t->fire());
        QVERIFY2(!t->fire(), "the pass runs once");
        after = map->picture();
        // The label on screen must show the very pixels of picture(). It is converted to RGB32
        // first, because QImage comparison also compares formats.
        const QPixmap shown = map->findChild<QLabel*>("Picture1")->pixmap();
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB32), after);
    };
    closer.arm();
    choose("mnuMap");
    // after stays null if beforeDone never ran, and each caller checks for that.
    return after;
}

// Checks that the picture is 479 × 442 and holds only black and white. Each area's seed must be
// white and off the border. A fill from each seed may reach another area's seed only when both
// points are the same or both sections are Ontario ones, so the Ontario areas form one closed
// region.
void TestSectionMap::shippedPictureHasClosedAreas()
{
    const QImage picture = reports::sectionMapPicture();
    QCOMPARE(picture.size(), QSize(479, 442));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c != kWhite && c != kBlack)
                QFAIL(qPrintable(QString("(%1, %2) is neither black nor white").arg(x).arg(y)));
        }

    const QColor probe(10, 20, 30);
    for (const auto& a : kSectionAreas) {
        const auto s = seedOf(a);
        const QString section = a.section;
        QCOMPARE(picture.pixelColor(s.x, s.y), kWhite);
        // Off the borders: its four neighbours are white too.
        for (auto [dx, dy] : {std::pair {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            QCOMPARE(picture.pixelColor(s.x + dx, s.y + dy), kWhite);

        // A fresh copy for each seed, so one fill never meets the probe colour left by another.
        QImage filled = picture;
        QVERIFY(reports::floodFill(filled, {s.x, s.y}, probe) > 0);
        QCOMPARE(blackPixels(filled), blackPixels(picture));
        for (const auto& o : kSectionAreas) {
            const auto os = seedOf(o);
            const QString other = o.section;
            const bool sameArea
                = os == s || (reports::isOntarioSection(a.section) && reports::isOntarioSection(o.section));
            QVERIFY2((filled.pixelColor(os.x, os.y) == probe) == sameArea,
                qPrintable(QString("%1 at (%2, %3) and %4 at (%5, %6)")
                               .arg(section)
                               .arg(s.x)
                               .arg(s.y)
                               .arg(other)
                               .arg(os.x)
                               .arg(os.y)));
        }
    }
}

// There must be 94 labels, lblCounty_0 to lblCounty_93, one for each entry of kSectionAreas, in
// table order. Each is a child of Picture1 and sits one pixel right of and below its rectangle,
// inside the frame. The window must be 484 × 455 and centred on the screen.
void TestSectionMap::windowAsLoaded()
{
    QImage before;
    QStringList tips, captions;
    QRect picture;
    QPoint place;
    QSize outer;
    QString hint;
    testing::ModalCloser closer;
    closer.beforeDone = [&](QDialog* w) {
        for (int i = 0; i < 94; ++i) {
            auto* l = w->findChild<QLabel*>(QString("lblCounty_%1").arg(i));
            QVERIFY(l);
            tips << l->toolTip();
            captions << l->text();
            QVERIFY(!l->autoFillBackground());
            // Laid over the picture pixel for pixel, inside its frame.
            const auto& a = kSectionAreas[size_t(i)];
            QCOMPARE(l->parentWidget()->objectName(), QString("Picture1"));
            QCOMPARE(l->geometry(), QRect(a.left + 1, a.top + 1, a.width, a.height));
        }
        picture = w->findChild<QLabel*>("Picture1")->contentsRect();
        hint = w->findChild<QLabel*>("Label1")->text();
        place = w->pos();
        outer = w->frameGeometry().size();
        QCOMPARE(w->size(), QSize(484, 455));
    };
    closer.arm();
    choose("mnuMap");
    // Exactly one modal dialog named SectionMap opens, with a caption that begins with a blank,
    // and it is deleted once closed.
    QCOMPARE(closer.seen, 1);
    QCOMPARE(closer.name, QString("SectionMap"));
    QCOMPARE(closer.caption, QString(" Section Map"));
    QVERIFY(closer.modal);
    QVERIFY(closer.window.isNull());

    // The tooltips carry the section names. The captions are all empty and no label fills its
    // background, so the labels hide none of the picture.
    QCOMPARE(tips.size(), 94);
    QCOMPARE(tips[0], QString("WMA"));
    QCOMPARE(tips[77], QString("NT"));
    QCOMPARE(tips[90], QString("NWT"));
    QCOMPARE(tips[93], QString("ONN"));
    QCOMPARE(captions, QStringList(94, QString()));
    QVERIFY(picture.width() >= 479 && picture.height() >= 442);
    QCOMPARE(hint, QString("Sections will change color when worked."));
    const QSizeF screen = platform::screen().sizeTwips();
    // Twips become pixels by dividing by 15. A screen 28800 twips wide is 1920 px, and with an
    // outer width of 490 the expected x is (1920 − 490) / 2 = 715. The ±1 allows for rounding.
    QVERIFY(qAbs(place.x() - (screen.width() / 15 - outer.width()) / 2) <= 1);
    QVERIFY(qAbs(place.y() - (screen.height() / 15 - outer.height()) / 2) <= 1);
}

// Each row lists the logged sections, one contact each. rows holds indexes into kSectionAreas, and
// colours, parallel to rows, names the section whose colour each of those areas ends in.
void TestSectionMap::fillsWorkedSections_data()
{
    QTest::addColumn<QStringList>("worked"); // one contact each
    // The areas, by their rectangles, that end filled, and by which
    // section's colour.
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("colours");

    QTest::newRow("an empty log") << QStringList {} << QList<int> {} << QStringList {};
    QTest::newRow("one contact in EMA") << QStringList {"EMA"} << QList<int> {1} << QStringList {"EMA"};
    QTest::newRow("NT: five areas, one colour")
        << QStringList {"NT"} << QList<int> {77, 80, 81, 82, 83} << QStringList(5, "NT");
    QTest::newRow("MAR: three areas")
        << QStringList {"MAR", "MAR"} << QList<int> {78, 85, 86} << QStringList(3, "MAR");
    // Any one Ontario section fills all four Ontario rectangles, since they enclose one region.
    QTest::newRow("ONN alone fills Ontario")
        << QStringList {"ONN"} << QList<int> {74, 91, 92, 93} << QStringList(4, "ONN");
    // Both sections fill the same Ontario region. The section that comes later in the table is
    // filled last, so its colour is the one left.
    QTest::newRow("GTA and ONE: the later in the table wins")
        << QStringList {"ONE", "GTA"} << QList<int> {74, 91, 92, 93} << QStringList(4, "GTA");
    QTest::newRow("a spread of sections")
        << QStringList {"WMA", "SFL", "BC", "AK", "PAC", "VI", "PR", "NL", "QC", "SDG", "ME", "MI"}
        << QList<int> {0, 30, 70, 89, 59, 37, 41, 40, 75, 84, 76, 87, 52, 3, 16, 88}
        << QStringList {"WMA", "SFL", "BC", "BC", "AK", "PAC", "VI", "PR", "NL", "NL", "QC", "QC", "SDG",
               "ME", "MI", "MI"};
}

// Queues three draws (red, green, blue) for each section from 1 to kSecCount, in table order, so
// section k's draws make colourOf(k). All of them must be used up even for an empty log.
void TestSectionMap::fillsWorkedSections()
{
    QFETCH(QStringList, worked);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, colours);

    for (int k = 1; k <= logbook::kSecCount; ++k) {
        const QColor c = colourOf(k);
        random->values << drawFor(c.red()) << drawFor(c.green()) << drawFor(c.blue());
    }
    bool hintShown = false;
    QImage before;
    const QImage after = openMap(worked, &hintShown, &before);
    QVERIFY(!after.isNull());
    // The hint label is visible only when no section was worked.
    QCOMPARE(hintShown, worked.isEmpty());
    QCOMPARE(before, reports::sectionMapPicture());
    QVERIFY2(random->values.isEmpty(), "three draws for every section");
    // A reseed before each fill: one per rectangle of a worked section.
    int fills = 0;
    for (const auto& a : kSectionAreas)
        fills += worked.contains(a.section);
    QCOMPARE(random->reseeds, fills);

    // Every filled area in its section's colour, every other seed white.
    QSet<int> filled(rows.begin(), rows.end());
    // rows.indexOf finds i's first position, and colours at that position names the expected
    // section. In "GTA and ONE", row 74 expects colourOf(sectionIndexOf("GTA")).
    for (int i = 0; i < int(kSectionAreas.size()); ++i) {
        const auto s = seedOf(kSectionAreas[size_t(i)]);
        const QColor want
            = filled.contains(i) ? colourOf(logbook::sectionIndexOf(colours[int(rows.indexOf(i))])) : kWhite;
        QVERIFY2(after.pixelColor(s.x, s.y) == want, kSectionAreas[size_t(i)].section);
    }
    // Nothing else changed: each changed pixel lies in a filled area, and
    // the borders are whole.
    QImage expected = before;
    for (int i : rows) {
        const auto s = seedOf(kSectionAreas[size_t(i)]);
        reports::floodFill(expected, {s.x, s.y}, QColor(1, 1, 1));
    }
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y) && expected.pixelColor(x, y) != QColor(1, 1, 1))
                QFAIL(qPrintable(QString("(%1, %2) changed outside the worked areas").arg(x).arg(y)));
    // Checks that the borders are whole: no black pixel was painted over.
    QCOMPARE(blackPixels(after), blackPixels(before));
}

void TestSectionMap::blackDrawsNeverFloodTheBorders()
{
    // Every draw 0; the operator gave worked and remaining sections the
    // same label colour, so the grid cannot tell them apart.
    auto& t = logbook::sectionTable();
    // sectionTable() is shared state, and this test sets ColorRemaining to equal ColorWorked.
    t.ColorRemaining = t.ColorWorked;
    QImage before;
    const QImage after = openMap({"ONE", "GTA", "EMA"}, nullptr, &before);
    QVERIFY(!after.isNull());
    // The border count is unchanged, so no fill spread over a border. The three worked seeds end
    // in a colour that is neither white nor black, even with every draw at 0.
    QCOMPARE(blackPixels(after), blackPixels(before));
    for (int i : {1, 74, 91}) {
        const auto s = seedOf(kSectionAreas[size_t(i)]);
        const QColor c = after.pixelColor(s.x, s.y);
        QVERIFY2(c != kWhite && c != kBlack, kSectionAreas[size_t(i)].section);
    }
    // Area 6 must stay white, so equal label colours do not fill areas beyond the worked ones.
    const auto ct = seedOf(kSectionAreas[6]);
    QCOMPARE(after.pixelColor(ct.x, ct.y), kWhite);
}

// The ring is rows and columns 1 and 4 from 1 to 4, giving 12 white pixels. One of them, (3, 4),
// is near-white, so 11 pixels match exactly. (5, 5) touches (4, 4) only diagonally and must stay
// white, so the fill is 4-connected and matches colours exactly.
void TestSectionMap::floodFillIsFourConnectedAndExact()
{
    // A white ring closed only diagonally at one corner, a near-white pixel
    // inside, and a seed of the fill colour.
    QImage img(7, 7, QImage::Format_RGB32);
    img.fill(kBlack);
    for (int i = 1; i <= 4; ++i) {
        img.setPixelColor(i, 1, kWhite);
        img.setPixelColor(1, i, kWhite);
        img.setPixelColor(i, 4, kWhite);
        img.setPixelColor(4, i, kWhite);
    }
    img.setPixelColor(5, 5, kWhite); // touches (4, 4) only at a corner
    img.setPixelColor(3, 4, QColor(254, 255, 255));
    const QColor red(200, 0, 0);
    QCOMPARE(reports::floodFill(img, {1, 1}, red), 11);
    QCOMPARE(img.pixelColor(4, 4), red);
    QCOMPARE(img.pixelColor(5, 5), kWhite);
    QCOMPARE(img.pixelColor(3, 4), QColor(254, 255, 255));
    // A seed already in the fill colour fills nothing. So do seeds outside the image: (7, 0) lies
    // one column past the 7-pixel width, and (-1, 3) has a negative x.
    QCOMPARE(reports::floodFill(img, {1, 1}, red), 0);
    QCOMPARE(reports::floodFill(img, {7, 0}, red), 0);
    QCOMPARE(reports::floodFill(img, {-1, 3}, red), 0);
}

QTEST_MAIN(TestSectionMap)
#include "tst_section_map.moc"
