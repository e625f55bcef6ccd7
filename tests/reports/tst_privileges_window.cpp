// The frequency-privileges window over a real "BandPlan.txt" in its working
// folder: what it reads, where it draws each class, what the drawing looks
// like, and opening it from the real main window's menu and hot key.

#include "mainwin/form1.h"
#include "platform/form_scaling.h"
#include "reports/privileges_layout.h"
#include "reports/privileges_window.h"
#include "support/main_window_test.h"
#include "support/modal_closer.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// 1024 x 768 pixels, less a panel of 30 pixels at the foot.
constexpr double kScreenWidth = 15360, kScreenHeight = 11520;
constexpr double kWorkWidth = 15360, kWorkHeight = 11070;

const QByteArray kPlan = "\"March 1, 2025\"\r\n"
                         "\"80\",\"O\",\"\",3.5,4\r\n"
                         "\"80\",\"N\",\"CW\",3.525,3.6\r\n"
                         "\"80\",\"E\",\"CW\",3.5,3.6\r\n"
                         "\"80\",\"E\",\"PH\",3.6,4\r\n"
                         "\"40\",\"O\",\"\",7,7.3\r\n"
                         "\"40\",\"T\",\"CW\",7.025,7.125\r\n"
                         "\"40\",\"P\",\"CW\",7.025,7.125\r\n"
                         "\"40\",\"A\",\"PH\",7.125,7.3\r\n"
                         "\"30\",\"O\",\"\",10.1,10.15\r\n"
                         "\"30\",\"G\",\"CW\",10.1,10.15\r\n"
                         "\"20\",\"O\",\"\",14,14.35\r\n"
                         "\"20\",\"G\",\"PH\",14.225,14.35\r\n"
                         "\"20\",\"E\",\"CW\",14,14.15\r\n";

// A plan of `rows` rows: one band's edges, then Extra CW rows.
QByteArray planOfRows(int rows)
{
    QByteArray out = "\"2025\"\r\n\"20\",\"O\",\"\",14,14.35\r\n";
    for (int i = 1; i < rows; ++i)
        out += "\"20\",\"E\",\"CW\",14,14.15\r\n";
    return out;
}

// The pixels a rectangle in twips covers, as every control is placed.
QRect pixels(const QRectF& twips)
{
    const int l = platform::twipsToPixels(twips.left());
    const int t = platform::twipsToPixels(twips.top());
    return QRect(
        l, t, platform::twipsToPixels(twips.right()) - l, platform::twipsToPixels(twips.bottom()) - t);
}

// The drawn labels of one kind, in the order of their numbers.
QList<QLabel*> drawn(QWidget* window, const QString& prefix)
{
    QList<QLabel*> labels;
    for (int n = 1;; ++n) {
        auto* l = window->findChild<QLabel*>(prefix + QString::number(n));
        if (!l)
            break;
        labels << l;
    }
    int all = 0;
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (l->objectName().startsWith(prefix))
            ++all;
    }
    // Numbered from 1 without a gap, none left over from an earlier drawing.
    if (all != labels.size())
        qWarning() << prefix << "labels:" << all << "numbered from 1:" << labels.size();
    return all == labels.size() ? labels : QList<QLabel*> {};
}

QStringList texts(const QList<QLabel*>& labels)
{
    QStringList out;
    for (QLabel* l : labels)
        out << l->text();
    return out;
}

} // namespace

class TestPrivilegesWindow : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensFillingTheWorkAreaOnExtra();
    void drawingShowsItsColours();
    void narrowSegmentsShowTheirFiguresUnderTheBar();
    void classButtons_data();
    void classButtons();
    void readingThePlan_data();
    void readingThePlan();
    void openedFromTheMainWindow_data();
    void openedFromTheMainWindow();

private:
    reports::frmBandPlan* open();

    std::unique_ptr<testing::FakeScreen> screen;
    std::unique_ptr<reports::frmBandPlan> window;
};

void TestPrivilegesWindow::init()
{
    newFolder();
    screen = std::make_unique<testing::FakeScreen>(kScreenWidth, kScreenHeight);
    screen->workArea = QSizeF(kWorkWidth, kWorkHeight);
}

void TestPrivilegesWindow::cleanup()
{
    window.reset();
    screen.reset();
    closeAll();
}

reports::frmBandPlan* TestPrivilegesWindow::open()
{
    window = std::make_unique<reports::frmBandPlan>(nullptr);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window.get();
}

void TestPrivilegesWindow::opensFillingTheWorkAreaOnExtra()
{
    fx->writeFile("BandPlan.txt", kPlan);
    reports::frmBandPlan* w = open();
    QVERIFY(w);
    QVERIFY(fx->prompts.records.isEmpty());

    // The window, frame and all, covers the work area from the top left
    // corner; its controls grow with it and their fonts by the screen, at
    // most 1.5.
    QCOMPARE(w->frameGeometry(), QRect(0, 0, 1024, 738));
    const double wr = kWorkWidth / 9600, hr = kWorkHeight / 7200;
    platform::Control* done = w->design().find("Command7");
    QCOMPARE(done->left(), 4080 * wr);
    QCOMPARE(done->width(), 1215 * wr);
    QCOMPARE(done->top(), 6360 * hr);
    QCOMPARE(done->height(), 300 * hr);
    QCOMPARE(done->fontSize(), 8.25 * 1.5);
    QCOMPARE(w->design().find("Line1")->y1(), 720 * hr);

    QCOMPARE(w->control<QLabel>("Label1")->text(), QString("Frequencies Effective: March 1, 2025"));
    QCOMPARE(w->control<QLabel>("Label2")->text(), QString("Extra Frequency Privileges"));
    QCOMPARE(platform::backColor(w->control<QLabel>("Label3")), QColor(0, 0, 255));
    QCOMPARE(platform::backColor(w->control<QLabel>("Label4")), QColor(0, 255, 0));
    QCOMPARE(int(w->BandPlanTable().size()), 13);

    // Every drawn label stands where the layout of the Extra class puts it
    // on a window of the work area's size below the scaled line.
    const reports::PrivilegesLayout layout
        = reports::layoutPrivileges(w->BandPlanTable(), "E", kWorkWidth, kWorkHeight, 720 * hr);
    const QList<QLabel*> bars = drawn(w, "blbl");
    const QList<QLabel*> names = drawn(w, "bnlb");
    const QList<QLabel*> segments = drawn(w, "priv");
    QCOMPARE(texts(bars), QStringList({"80", "20"}));
    QCOMPARE(texts(names), QStringList({"80", "20"}));
    QCOMPARE(texts(segments), QStringList({"3.500 - 3.600", "3.600 - 4.000", "14.000 - 14.150"}));
    for (int m = 0; m < 2; ++m) {
        QCOMPARE(bars[m]->geometry(), pixels(layout.bars[m].rect));
        QCOMPARE(names[m]->geometry(), pixels(layout.bars[m].nameRect));
        QCOMPARE(names[m]->toolTip(), layout.bars[m].toolTip);
        QCOMPARE(names[m]->font().pointSizeF(), 8 * 1.5);
        QVERIFY(names[m]->font().bold());
    }
    QCOMPARE(bars[0]->toolTip(), QString("80  3.500 - 4.000"));
    for (int p = 0; p < 3; ++p) {
        QCOMPARE(segments[p]->geometry(), pixels(layout.segments[p].rect));
        QCOMPARE(segments[p]->font().pointSizeF(), 7 * 1.5);
    }
    QCOMPARE(segments[1]->toolTip(), QString("PH  3.600 - 4.000"));
}

void TestPrivilegesWindow::drawingShowsItsColours()
{
    fx->writeFile("BandPlan.txt", kPlan);
    reports::frmBandPlan* w = open();
    QVERIFY(w);
    const QImage shot = w->grab().toImage();
    // A corner inside each label, clear of its border and its centred text.
    auto inside = [&](const QString& name) {
        const QRect r = w->findChild<QLabel*>(name)->geometry();
        return shot.pixelColor(r.topLeft() + QPoint(3, 3));
    };
    QCOMPARE(inside("priv1"), QColor(0, 0, 255)); // 80 m CW, over its bar
    QCOMPARE(inside("priv2"), QColor(0, 255, 0)); // 80 m phone
    QCOMPARE(inside("bnlb2"), QColor(255, 255, 0));
    // 20 m has no Extra phone row: the bar shows black right of the CW.
    const QRect bar = w->findChild<QLabel*>("blbl2")->geometry();
    QCOMPARE(shot.pixelColor(bar.right() - 3, bar.top() + 3), QColor(0, 0, 0));
    // The CW segment's text is white on blue and can be read.
    const QRect cw = w->findChild<QLabel*>("priv3")->geometry();
    int white = 0;
    for (int x = cw.left() + 2; x < cw.right() - 2; ++x) {
        for (int y = cw.top() + 2; y < cw.bottom() - 2; ++y)
            white += shot.pixelColor(x, y).lightness() > 200 ? 1 : 0;
    }
    QVERIFY2(white > 20, "the segment's text is drawn");
}

void TestPrivilegesWindow::narrowSegmentsShowTheirFiguresUnderTheBar()
{
    // The 60 m channels are a few pixels wide on a 1024 pixel screen: their
    // figures stand whole under the bar, centred under their segment, and
    // the segment keeps its colour and carries them as its name.
    fx->writeFile("BandPlan.txt",
        "\"2025\"\r\n"
        "\"60\",\"O\",\"\",5.330,5.407\r\n"
        "\"60\",\"E\",\"USB\",5.3306,5.3334\r\n"
        "\"60\",\"E\",\"USB\",5.3515,5.3665\r\n");
    reports::frmBandPlan* w = open();
    QVERIFY(w);
    const QList<QLabel*> segments = drawn(w, "priv");
    QCOMPARE(segments.size(), 2);
    // The wide channel shows its figures on itself.
    QCOMPARE(segments[1]->text(), QString("5.352 - 5.366"));
    QVERIFY(!w->findChild<QLabel*>("pcap2"));
    // The narrow one under the bar.
    QLabel* figures = w->findChild<QLabel*>("pcap1");
    QVERIFY(figures);
    QCOMPARE(figures->text(), QString("5.331 - 5.333"));
    QCOMPARE(segments[0]->accessibleName(), QString("5.331 - 5.333"));
    QVERIFY(segments[0]->text().isEmpty());
    QCOMPARE(platform::backColor(segments[0]), QColor(0, 255, 0));
    const QRect bar = drawn(w, "blbl")[0]->geometry();
    QVERIFY(figures->geometry().top() >= bar.bottom());
    QVERIFY(figures->fontMetrics().horizontalAdvance(figures->text()) <= figures->width());
    QVERIFY(figures->x() >= bar.left() && figures->geometry().right() <= bar.right());
    QVERIFY(qAbs(figures->geometry().center().x() - segments[0]->geometry().center().x()) <= 1
        || figures->x() == bar.left());
}

void TestPrivilegesWindow::classButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("bars");
    QTest::addColumn<QStringList>("segments");

    QTest::newRow("Novice") << "Command1"
                            << "Novice Frequency Privileges" << QStringList {"80"}
                            << QStringList {"3.525 - 3.600"};
    QTest::newRow("Technician") << "Command2"
                                << "Technician Frequency Privileges" << QStringList {"40"}
                                << QStringList {"7.025 - 7.125"};
    QTest::newRow("Tech +") << "Command3"
                            << "Technician Plus Frequency Privileges" << QStringList {"40"}
                            << QStringList {"7.025 - 7.125"};
    QTest::newRow("General") << "Command4"
                             << "General Frequency Privileges" << QStringList {"30", "20"}
                             << QStringList {"10.100 - 10.150", "14.225 - 14.350"};
    QTest::newRow("Advanced") << "Command5"
                              << "Advanced Frequency Privileges" << QStringList {"40"}
                              << QStringList {"7.125 - 7.300"};
    QTest::newRow("Extra") << "Command6"
                           << "Extra Frequency Privileges" << QStringList {"80", "20"}
                           << QStringList {"3.500 - 3.600", "3.600 - 4.000", "14.000 - 14.150"};
}

void TestPrivilegesWindow::classButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QStringList, bars);
    QFETCH(QStringList, segments);

    fx->writeFile("BandPlan.txt", kPlan);
    reports::frmBandPlan* w = open();
    QVERIFY(w);
    // Pressed twice, the second drawing replaces the first whole.
    for (int press = 0; press < 2; ++press) {
        QTest::mouseClick(w->control<QPushButton>(button), Qt::LeftButton);
        QCOMPARE(w->control<QLabel>("Label2")->text(), title);
        QCOMPARE(texts(drawn(w, "blbl")), bars);
        QCOMPARE(texts(drawn(w, "bnlb")), bars);
        QCOMPARE(texts(drawn(w, "priv")), segments);
    }
    // The last bar starts at four fifths of the space below the line.
    const double hr = kWorkHeight / 7200;
    const double L = 720 * hr;
    const QRect last = drawn(w, "blbl").last()->geometry();
    QCOMPARE(last.top(), platform::twipsToPixels(L + 0.8 * (kWorkHeight - L)));

    QTest::mouseClick(w->control<QPushButton>("Command7"), Qt::LeftButton);
    QVERIFY(!w->isVisible());
}

void TestPrivilegesWindow::readingThePlan_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QString>("effective"); // Label1 after opening
    QTest::addColumn<int>("extraSegments"); // drawn by Extra once open

    QTest::newRow("200 rows") << true << planOfRows(200) << false << "Frequencies Effective: 2025" << 199;
    QTest::newRow("201 rows") << true << planOfRows(201) << true << "Frequencies Effective: 2025" << 199;
    QTest::newRow("no file") << false << QByteArray() << true << "Frequencies Effective" << 0;
    QTest::newRow("empty file") << true << QByteArray() << true << "Frequencies Effective" << 0;
    QTest::newRow("ends inside a row") << true << kPlan + "\"20\",\"E\",\"PH\",14.15\r\n"
                                       << true << "Frequencies Effective: March 1, 2025" << 3;
    QTest::newRow("text where a number belongs") << true << kPlan + "\"20\",\"E\",\"PH\",14.15,high\r\n"
                                                 << true << "Frequencies Effective: March 1, 2025" << 3;
}

void TestPrivilegesWindow::readingThePlan()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, reported);
    QFETCH(QString, effective);
    QFETCH(int, extraSegments);

    if (present)
        fx->writeFile("BandPlan.txt", bytes);
    reports::frmBandPlan* w = open();
    QVERIFY(w);
    QCOMPARE(w->control<QLabel>("Label1")->text(), effective);
    if (reported) {
        QCOMPARE(fx->prompts.records.size(), 1);
        const testing::PromptRecord& box = fx->prompts.records.first();
        QCOMPARE(box.kind, testing::PromptRecord::Message);
        QCOMPARE(box.text, QString("Band data not available."));
        QCOMPARE(box.title, QString("Band Data Not Available."));
        QCOMPARE(box.buttons, platform::MsgButtons::OK);
        // The window stays open with nothing drawn below the line.
        QVERIFY(w->isVisible());
        QCOMPARE(w->control<QLabel>("Label2")->text(), QString("Privelages"));
        QVERIFY(drawn(w, "blbl").isEmpty());
        QVERIFY(drawn(w, "priv").isEmpty());
        // The class buttons draw from what was read.
        QTest::mouseClick(w->control<QPushButton>("Command6"), Qt::LeftButton);
    } else {
        QVERIFY(fx->prompts.records.isEmpty());
        QCOMPARE(w->control<QLabel>("Label2")->text(), QString("Extra Frequency Privileges"));
    }
    QCOMPARE(int(drawn(w, "priv").size()), extraSegments);
    QVERIFY(w->BandPlanTable().size() <= 200);
}

void TestPrivilegesWindow::openedFromTheMainWindow_data()
{
    QTest::addColumn<bool>("hotKey");
    QTest::newRow("Band > Privileges") << false;
    QTest::newRow("Ctrl+F") << true;
}

void TestPrivilegesWindow::openedFromTheMainWindow()
{
    QFETCH(bool, hotKey);
    fx->writeFile("BandPlan.txt", kPlan);
    QVERIFY(showWindow());
    field("txtCall")->setFocus();

    QString title;
    QStringList bars;
    QRect geometry;
    testing::ModalCloser closer;
    closer.beforeDone = [&](QDialog* w) {
        title = w->findChild<QLabel*>("Label2")->text();
        bars = texts(drawn(w, "blbl"));
        geometry = w->frameGeometry();
    };
    closer.arm();
    if (hotKey)
        QTest::keyClick(form->windowHandle(), Qt::Key_F, Qt::ControlModifier);
    else
        choose("mnuPrivileges");

    QCOMPARE(closer.seen, 1);
    QCOMPARE(closer.name, QString("frmBandPlan"));
    QCOMPARE(closer.caption, QString("Frequency Privileges"));
    QVERIFY(closer.modal);
    QVERIFY2(closer.window.isNull(), "unloaded once hidden");
    QCOMPARE(title, QString("Extra Frequency Privileges"));
    QCOMPARE(bars, QStringList({"80", "20"}));
    QCOMPARE(geometry, QRect(0, 0, 1024, 738));
    QVERIFY(fx->prompts.records.isEmpty());
    QCOMPARE(field("txtCall")->text(), QString());
}

QTEST_MAIN(TestPrivilegesWindow)
#include "tst_privileges_window.moc"
