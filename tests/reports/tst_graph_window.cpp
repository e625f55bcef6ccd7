// The rate graph window opened from the real main window's Graph menu over
// a log loaded from "log.txt": the box for too short a log, the marks and
// the drawing of a day's log, the window fitted to the work area, and the
// background switch.

#include "log/log_file.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "platform/forms.h"
#include "reports/graph_qso.h"
#include "reports/rate_graph.h"
#include "support/main_window_test.h"
#include "support/modal_closer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kGrey(128, 128, 128);

const QString kTooFewTitle = "Not Enough Contacts to Graph.";
const QString kTooFewText = "The graph will not display with less than 7 contacts.  The graph becomes more "
                            "meaningful as several hours of contest logging are accumulated.";

// Fourteen hours from 21:00: a contact a minute for the first seven hours on
// 20 m, then one every four minutes on 40 m.
QList<qint64> dayOfContacts(QStringList& bands)
{
    QList<qint64> seconds;
    for (qint64 t = 0; t < 7 * 3600; t += 60) {
        seconds << t;
        bands << "20";
    }
    for (qint64 t = 7 * 3600; t <= 14 * 3600; t += 240) {
        seconds << t;
        bands << "40";
    }
    return seconds;
}

QString text(QWidget* w, const QString& name)
{
    auto* l = w->findChild<QLabel*>(name);
    return l ? l->text() : QString("(no %1)").arg(name);
}

// A day and a half of a contest in time order, as the program logs it: runs
// at every pace, contacts in the same second, breaks long and short, bands
// in and out of the legend and a spell of contacts entered after the event
// with minutes only.
QByteArray contestInTimeOrder()
{
    const QStringList bandCycle = {"20", "40", "160", "80", "2", "15", "", "10", "6"};
    QByteArray out;
    qint64 t = 0;
    quint32 seed = 2012;
    for (int i = 0; i < 900; ++i) {
        seed = seed * 1103515245u + 12345u;
        const quint32 r = seed >> 16;
        const bool minutesOnly = i >= 600 && i < 650;
        if (i > 0) {
            if (i % 150 == 0)
                t += 5400 + qint64(r % 3600);
            else if (minutesOnly)
                t += 60 * qint64(1 + r % 6);
            else if (r % 7 == 0)
                t += 0;
            else
                t += (i / 50) % 3 == 0 ? 5 + qint64(r % 40) : 30 + qint64(r % 400);
        }
        const QDateTime at = testing::contestStart().addSecs(minutesOnly ? t - t % 60 : t);
        logbook::LogRecord row;
        row.LogNumSent = QString::number(i + 1);
        row.LogNumRec = QString::number(1 + int(r % 900));
        row.LogPre = "A";
        row.LogCall = QString("K%1ZZ").arg(i);
        row.LogCk = "85";
        row.LogSec = "CT";
        row.LogDate = at.toString("yyyy/MM/dd");
        row.LogTime = at.toString(minutesOnly ? "HH:mm" : "HH:mm:ss");
        row.LogBand = bandCycle[(i / 40) % bandCycle.size()];
        out += logbook::formatLogRecord(row);
    }
    return out;
}

// Every mark of the graph, one "name text" a line.
QByteArray marksOf(QWidget* w)
{
    QByteArray out;
    auto add = [&](const QString& name) { out += (name + ' ' + text(w, name) + '\n').toLatin1(); };
    for (int i = 0; i < reports::kTimeMarks; ++i) {
        add(QString("lblTime_%1").arg(i));
        add(QString("lblDate_%1").arg(i));
    }
    for (int k = 0; k < reports::kValueMarks; ++k)
        add(QString("lblY_%1").arg(k));
    return out;
}

// Compares a drawing and the marks with their golden files. What differs is
// kept beside the test program, to be looked at.
bool matchesGolden(const QByteArray& actual, const QString& name)
{
    if (actual == testing::readBytes(QFINDTESTDATA("reports/golden/" + name)))
        return true;
    QFile out(QDir::current().filePath(name));
    if (out.open(QIODevice::WriteOnly))
        out.write(actual);
    qWarning("%s differs from its golden file; see %s", qPrintable(name), qPrintable(out.fileName()));
    return false;
}

bool matchesGolden(const QImage& drawing, const QString& name)
{
    const QImage golden
        = QImage(QFINDTESTDATA("reports/golden/" + name)).convertToFormat(QImage::Format_RGB32);
    const QImage actual = drawing.convertToFormat(QImage::Format_RGB32);
    if (golden == actual)
        return true;
    actual.save(QDir::current().filePath(name));
    qWarning("%s differs from its golden picture; see %s", qPrintable(name),
        qPrintable(QDir::current().filePath(name)));
    return false;
}

QColor ink(QWidget* w, const QString& name)
{
    return platform::foreColor(w->findChild<QWidget*>(name));
}

QColor lineColor(QWidget* w, const QString& name)
{
    auto* l = w->findChild<platform::LineWidget*>(name);
    return l ? l->color() : QColor();
}

// The window fills the fake work area: its design scaled by these.
constexpr double kFx = 15360.0 / 9600, kFy = 10920.0 / 7200;

// The pixel at a point of the window's design, as the window now stands.
QColor pixelAt(const QImage& shot, double x, double y)
{
    return shot.pixelColor(platform::twipsToPixels(x * kFx), platform::twipsToPixels(y * kFy));
}

} // namespace

class TestGraphWindow : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tooFewContactsShowTheBox_data();
    void tooFewContactsShowTheBox();
    void dayOfContactsIsGraphed();
    void backgroundSwitch();
    void logInTimeOrderDrawsAsBefore();
    void lateRowsWithEarlierTimesAreGraphed();
    void boxAgainOnTheSwitch();

private:
    // Loads `log` as "log.txt" through the main window.
    void load(const QByteArray& log);
    // Opens the graph from the menu, runs `look` on it while it is shown,
    // and closes it.
    void openGraph(const std::function<void(reports::GraphQSO*)>& look);

    testing::FakeScreen* screen = nullptr;
};

void TestGraphWindow::init()
{
    newFolder();
    // 1024 x 768 with a taskbar of 40 pixels.
    screen = new testing::FakeScreen(15360, 11520);
    screen->workArea = QSizeF(15360, 10920);
    QVERIFY(showWindow());
}

void TestGraphWindow::cleanup()
{
    closeAll();
    delete screen;
    screen = nullptr;
}

void TestGraphWindow::load(const QByteArray& log)
{
    fx->writeFile("log.txt", log);
    form->mnuopen2();
    fx->prompts.records.clear();
}

void TestGraphWindow::openGraph(const std::function<void(reports::GraphQSO*)>& look)
{
    testing::ModalCloser closer;
    closer.beforeDone = [&](QDialog* w) {
        auto* graph = qobject_cast<reports::GraphQSO*>(w);
        QVERIFY(graph);
        look(graph);
    };
    closer.arm();
    choose("mnuGraph");
    QCOMPARE(closer.seen, 1);
    QCOMPARE(closer.name, QString("GraphQSO"));
    QCOMPARE(closer.caption, QString(" Activity Graph - QSOs per Hour Rate   (# QSOs over 10 minutes X 6)"));
    QVERIFY2(closer.window.isNull(), "unloaded when it closes");
}

void TestGraphWindow::tooFewContactsShowTheBox_data()
{
    QTest::addColumn<int>("contacts");
    QTest::addColumn<bool>("box");
    QTest::newRow("an empty log") << 0 << true;
    QTest::newRow("6 contacts") << 6 << true;
    QTest::newRow("7 contacts") << 7 << false;
}

void TestGraphWindow::tooFewContactsShowTheBox()
{
    QFETCH(int, contacts);
    QFETCH(bool, box);
    QList<qint64> seconds;
    for (int i = 0; i < contacts; ++i)
        seconds << i * 300;
    load(testing::makeTimedLog(seconds));
    QCOMPARE(logbook::contactLog().QSOCount, contacts);

    openGraph([&](reports::GraphQSO* w) {
        if (box) {
            // The window opens all the same, with its designed texts.
            QCOMPARE(text(w, "lblTime_0"), QString("00:00"));
            QCOMPARE(text(w, "lblDate_14"), QString("MM/DD"));
            QCOMPARE(text(w, "lblY_16"), QString("0"));
        } else {
            QCOMPARE(text(w, "lblTime_0"), QString("21:00"));
            QCOMPARE(text(w, "lblTime_14"), QString("21:30"));
            QCOMPARE(text(w, "lblY_0"), QString("0.0"));
        }
    });
    if (box) {
        QCOMPARE(fx->prompts.records.size(), 1);
        QCOMPARE(fx->prompts.records[0].title, kTooFewTitle);
        QCOMPARE(fx->prompts.records[0].text, kTooFewText);
        QCOMPARE(fx->prompts.records[0].buttons, platform::MsgButtons::OK);
    } else {
        QVERIFY(fx->prompts.records.isEmpty());
    }
}

void TestGraphWindow::dayOfContactsIsGraphed()
{
    QStringList bands;
    const QList<qint64> seconds = dayOfContacts(bands);
    load(testing::makeTimedLog(seconds, bands));

    openGraph([&](reports::GraphQSO* w) {
        // Fitted to the work area, centred in it.
        const platform::FormGeometry& g = w->design().window();
        QCOMPARE(g.width(), 15360.0);
        QCOMPARE(g.height(), 10920.0);
        QCOMPARE(g.left(), 0.0);
        QCOMPARE(g.top(), 0.0);
        QCOMPARE(w->design().find("Line3")->x1(), 9240 * kFx);
        QCOMPARE(w->design().find("Line2")->y1(), 5880 * kFy);
        // Fonts grow with the screen's width, but by half as much again at most.
        QCOMPARE(w->design().find("lblDate_0")->fontSize(), 6.75 * 1.5);

        const QStringList times = {"21:00", "22:00", "23:00", "00:00", "01:00", "02:00", "03:00", "04:00",
            "05:00", "06:00", "07:00", "08:00", "09:00", "10:00", "11:00"};
        for (int i = 0; i < 15; ++i) {
            QCOMPARE(text(w, QString("lblTime_%1").arg(i)), times[i]);
            QCOMPARE(text(w, QString("lblDate_%1").arg(i)), QString(i < 3 ? "11/03" : "11/04"));
        }
        // Ten contacts in ten minutes make 60 an hour at most; the first
        // contact alone makes the least, 6.
        QCOMPARE(text(w, "lblY_16"), QString("60.0"));
        QCOMPARE(text(w, "lblY_0"), QString("6.0"));
        QCOMPARE(text(w, "lblY_8"), QString("33.0"));

        // The picture as shown: the line in the frame, the strip below the
        // time axis in the band's colour, black elsewhere.
        const QImage shot = w->grab().toImage();
        QCOMPARE(pixelAt(shot, 2000, 5950), kGreen);
        QCOMPARE(pixelAt(shot, 8000, 5950), kRed);
        QCOMPARE(pixelAt(shot, 2000, 3100), kBlack);
        int blue = 0;
        const int x = platform::twipsToPixels(2000 * kFx);
        for (int y = 0; y < shot.height(); ++y)
            blue += shot.pixelColor(x, y) == reports::kRateLineBlue;
        QVERIFY(blue >= 1);
        // Where the frame's lines are drawn, the window fitted to the work
        // area (a little smaller than its design).
        const auto drawnAt = [w](const char* name) {
            return w->findChild<platform::LineWidget*>(name)->geometry().topLeft();
        };
        // Before the first contact the rate is 0, below the lowest mark:
        // the line never leaves the frame for the strip under it.
        const int frameBottom = drawnAt("Line2").y();
        const int stripBottom = drawnAt("Line9").y();
        QStringList below;
        for (int y = frameBottom + 1; y <= stripBottom; ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixelColor(x, y) == reports::kRateLineBlue)
                    below << QString("(%1, %2)").arg(x).arg(y);
            }
        }
        QVERIFY2(below.isEmpty(), qPrintable("the line runs below the frame at " + below.join(' ')));
        // The strip lies exactly between its two lines as they are drawn,
        // and the line ends at the frame's right side.
        const int stripX = platform::twipsToPixels(2000 * kFx * w->design().window().fitAcross());
        QCOMPARE(shot.pixelColor(stripX, drawnAt("Line8").y()), kGreen);
        QCOMPARE(shot.pixelColor(stripX, drawnAt("Line9").y()), kGreen);
        QCOMPARE(shot.pixelColor(stripX, drawnAt("Line8").y() - 1), kBlack);
        QCOMPARE(shot.pixelColor(stripX, drawnAt("Line9").y() + 1), kBlack);
        int lastBlue = -1;
        for (int x = 0; x < shot.width(); ++x) {
            for (int y = 0; y < frameBottom; ++y) {
                if (shot.pixelColor(x, y) == reports::kRateLineBlue)
                    lastBlue = x;
            }
        }
        QVERIFY2(lastBlue <= drawnAt("Line3").x(),
            qPrintable(QString("the line reaches x %1, the frame ends at %2")
                           .arg(lastBlue)
                           .arg(drawnAt("Line3").x())));
        // The grid lines are grey, the frame white.
        QCOMPARE(lineColor(w, "Line10"), kGrey);
        QCOMPARE(lineColor(w, "Line1"), kWhite);
    });
    QVERIFY(fx->prompts.records.isEmpty());
}

void TestGraphWindow::backgroundSwitch()
{
    QStringList bands;
    load(testing::makeTimedLog(dayOfContacts(bands), bands));

    openGraph([&](reports::GraphQSO* w) {
        auto* button = w->findChild<QPushButton*>("Command1");
        QCOMPARE(button->text(), QString("Black Background"));
        const QImage black = w->canvas();

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), QString("White Background"));
        QCOMPARE(platform::backColor(w), kWhite);
        for (const char* name : {"lblY_3", "lblTime_7", "lblDate_14", "Label1"})
            QCOMPARE(ink(w, name), kBlack);
        for (const char* name : {"Line1", "Line10", "Line5", "Line8"})
            QCOMPARE(lineColor(w, name), kBlack);
        // The legend keeps its colours.
        QCOMPARE(ink(w, "lblBnd_3"), kGreen);
        // Drawn afresh on white: the same graph, no trace of the black.
        const QImage white = w->canvas();
        QCOMPARE(white.size(), black.size());
        QCOMPARE(pixelAt(white, 2000, 3100), kWhite);
        QCOMPARE(pixelAt(white, 2000, 5950), kGreen);
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), QString("Black Background"));
        QCOMPARE(platform::backColor(w), kBlack);
        QCOMPARE(ink(w, "lblTime_7"), kWhite);
        // White now, not the grey of the design.
        QCOMPARE(lineColor(w, "Line10"), kWhite);
        QCOMPARE(w->canvas(), black);
    });
}

void TestGraphWindow::logInTimeOrderDrawsAsBefore()
{
    load(contestInTimeOrder());
    openGraph([&](reports::GraphQSO* w) {
        const QByteArray marks = marksOf(w);
        QVERIFY(matchesGolden(marks, "graph-in-order-marks.txt"));
        QVERIFY(matchesGolden(w->canvas(), "graph-in-order-black.png"));
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QCOMPARE(marksOf(w), marks);
        QVERIFY(matchesGolden(w->canvas(), "graph-in-order-white.png"));
    });
}

void TestGraphWindow::lateRowsWithEarlierTimesAreGraphed()
{
    // Forty contacts three minutes apart from 21:00, the first twenty on
    // 20 m, then two paper-logged ones of 20:40 and 20:50 on 80 m entered
    // afterwards, as the log keeps them: last, with minutes only.
    QStringList bands;
    QList<qint64> seconds;
    for (int i = 0; i < 40; ++i) {
        seconds << i * 180;
        bands << (i < 20 ? "20" : "40");
    }
    QByteArray log = testing::makeTimedLog(seconds, bands);
    log += "\"41\",\"7\",\"A\",\"K1LATE\",\"85\",\"CT\",\"2012/11/03\",\"20:50\",\"80\",\"\"\r\n";
    log += "\"42\",\"8\",\"A\",\"W2LATE\",\"85\",\"CT\",\"2012/11/03\",\"20:40\",\"80\",\"\"\r\n";
    load(log);
    QCOMPARE(logbook::contactLog().QSOCount, 42);

    openGraph([&](reports::GraphQSO* w) {
        // From 20:40 to 22:57, a mark every 587 seconds.
        const QStringList times = {"20:40", "20:49", "20:59", "21:09", "21:19", "21:28", "21:38", "21:48",
            "21:58", "22:08", "22:17", "22:27", "22:37", "22:47", "22:57"};
        for (int i = 0; i < 15; ++i) {
            QCOMPARE(text(w, QString("lblTime_%1").arg(i)), times[i]);
            QCOMPARE(text(w, QString("lblDate_%1").arg(i)), QString("11/03"));
        }
        // Four contacts in ten minutes at most; between contacts the line
        // drops to 0.
        QCOMPARE(text(w, "lblY_0"), QString("0.0"));
        QCOMPARE(text(w, "lblY_16"), QString("24.0"));

        // The line and the strip in all three bands' colours.
        const QImage shot = w->grab().toImage();
        int blue = 0;
        const int axis = platform::twipsToPixels(5880 * kFy);
        for (int y = 0; y < axis; ++y) {
            for (int x = 0; x < shot.width(); ++x)
                blue += shot.pixelColor(x, y) == reports::kRateLineBlue;
        }
        QVERIFY2(blue > 100, qPrintable(QString::number(blue)));
        QSet<QRgb> strip;
        const int y = platform::twipsToPixels(5950 * kFy);
        for (int x = 0; x < shot.width(); ++x)
            strip << shot.pixel(x, y);
        QVERIFY(strip.contains(reports::kRateLineBlue.rgb()));
        QVERIFY(strip.contains(kGreen.rgb()));
        QVERIFY(strip.contains(kRed.rgb()));
    });
    QVERIFY(fx->prompts.records.isEmpty());
}

void TestGraphWindow::boxAgainOnTheSwitch()
{
    load(testing::makeTimedLog({0, 60, 120}));
    // The box during the switch is shown with the busy pointer.
    QList<int> pointers;
    fx->prompts.onMessage = [&](const testing::PromptRecord&) {
        const QCursor* c = QApplication::overrideCursor();
        pointers << (c ? int(c->shape()) : -1);
    };
    openGraph([&](reports::GraphQSO* w) {
        QCOMPARE(fx->prompts.records.size(), 1);
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QCOMPARE(fx->prompts.records.size(), 2);
        QCOMPARE(fx->prompts.records[1].title, kTooFewTitle);
        QCOMPARE(platform::backColor(w), kWhite);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    });
    QCOMPARE(pointers, (QList<int> {-1, int(Qt::WaitCursor)}));
}

QTEST_MAIN(TestGraphWindow)
#include "tst_graph_window.moc"
