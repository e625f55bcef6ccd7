// The spot area of the main window through the spotting window's Done: the
// squeeze that makes room for it, the spot list and the band map in it,
// switching between them, taking it away, and the mouse on it: a listed
// spot or a band-map label tunes the rig and enters the call, a left click
// deletes a label's spot.

#include "log/main_window.h"
#include "log/recent_contacts.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "platform/forms.h"
#include "spots/packet_spot_window.h"
#include "spots/spot_intake.h"
#include "spots/spot_table.h"
#include "spots/spots.h"
#include "support/key_typing.h"
#include "support/main_window_test.h"
#include "support/spot_lines.h"
#include "support/stub_spot_link.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>

namespace {

struct Geometry {
    double top, height, y1, y2;
};

bool squeezable(platform::ControlKind k)
{
    using K = platform::ControlKind;
    return k == K::Label || k == K::TextBox || k == K::CommandButton || k == K::ListBox || k == K::ListView;
}

bool near(double a, double b, double tolerance = 0.01)
{
    return qAbs(a - b) <= tolerance;
}

} // namespace

class TestSpotPanel : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listMakesRoomAlongTheBottom();
    void bandMapPanelAxisAndScale();
    void switchingKeepsThePlace();
    void noneTakesTheAreaAway();
    void noneWhileAbsentChangesNothing();
    void listClickTunesAndEntersTheCall_data();
    void listClickTunesAndEntersTheCall();
    void keysTypedBehindAClickFollowIt_data();
    void keysTypedBehindAClickFollowIt();
    void outsideBytesReachNoCellOrField_data();
    void outsideBytesReachNoCellOrField();
    void aClickedRowPushedOutLeavesTheListWhereItIs_data();
    void aClickedRowPushedOutLeavesTheListWhereItIs();
    void scrolledDownTheRowsInViewStay_data();
    void scrolledDownTheRowsInViewStay();
    void aClickAtTheTopKeepsTheNewestOnTop();
    void aBurstFillsTheListWithItsNewest();
    void bandMapScale_data();
    void bandMapScale();
    void spotLabelsByFrequencyAndAge();
    void spotLabelMouse();
    void aNewSpotDrawsOneLabelAfresh();
    void aBacklogDrawsTheMapOnce();

private:
    // Done in the spotting window with the link and display given.
    void done(const QString& link, bool list);
    void feed(const QString& text);
    // `count` spots from the cluster in one read, shown in the list at once
    // as the intake's timer shows them; the calls are W0AA, W1AA... in the
    // order they came.
    void spotsCome(int count);
    QString spotCall(int n) const { return QString("W%1AA").arg(n); }
    QTreeView* spotList() const { return form->control<QTreeView>("txtDX"); }
    // The operator's mouse wheel over the list, `notches` down (up when
    // negative).
    void wheel(int notches);
    // A click of `button` on `target` at `at` that waits in the window's
    // queue, as a click does while the program is busy.
    void clickAhead(QWidget* target, const QPoint& at, Qt::MouseButton button);
    // Each row the list shows, as its call and the top of its row.
    QStringList rowsInView() const;
    QMap<QString, Geometry> geometry() const;
    // Every label shows its slot of the spot table as the band map draws
    // it: placed, captioned, coloured and tipped, shown while it is inside
    // the scale and under an hour old, the newer above the older.
    void verifyMapShowsTheTable() const;
    // Counts the changes of tool tip and the moves of the spot labels.
    void countLabelChanges();
    int tipChanges = 0;
    int moves = 0;
    platform::Control* control(const QString& name) const { return form->design().find(name); }
    QWidget* widget(const QString& name) const { return form->design().widget(name); }
    bool shown(const QString& name) const { return widget(name)->isVisibleTo(form); }

    spots::PacketSpotfrm* w = nullptr;
    QStringList linkLog;
    QList<float> tuned;
    int sent = 0;
};

void TestSpotPanel::init()
{
    newFolder();
    QVERIFY(showWindow());
    form->recentContacts().CreateListColumns();
    w = form->childWindows().packetSpot();
    for (const char* name : {spots::kTncLink, spots::kTelnetLink, spots::kAgwLink})
        w->setLink(name, std::make_unique<testing::StubSpotLink>(name, linkLog));
    // A port the telnet link can open with: Done opens the link it saves.
    w->txtTelnetPort->setText("7300");
    tuned.clear();
    sent = 0;
    form->spots().calls().ChangeFrequency = [this](float mhz) { tuned << mhz; };
}

void TestSpotPanel::cleanup()
{
    w = nullptr;
    closeAll();
}

void TestSpotPanel::done(const QString& link, bool list)
{
    w->List1->setCurrentItem(w->List1->findItems(link, Qt::MatchExactly).value(0));
    (list ? w->OptList : w->OptBand)->setChecked(true);
    w->cmdDone_Click();
    QVERIFY(!w->isVisible());
}

void TestSpotPanel::feed(const QString& text)
{
    w->reception().takeTncBytes(text.toLatin1());
}

void TestSpotPanel::spotsCome(int count)
{
    QString lines;
    for (int i = 0; i < count; ++i, ++sent)
        lines += testing::clusterSpotLine(spotCall(sent), "14025.0");
    feed(lines);
    form->spots().showWaitingSpotRows();
}

void TestSpotPanel::wheel(int notches)
{
    QWidget* viewport = spotList()->viewport();
    const QPoint at = viewport->rect().center();
    for (int n = 0; n < qAbs(notches); ++n) {
        // A wheel turned by hand finds the rows laid out.
        QCoreApplication::processEvents();
        QWheelEvent e(at, viewport->mapToGlobal(at), {}, QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &e);
    }
}

void TestSpotPanel::clickAhead(QWidget* target, const QPoint& at, Qt::MouseButton button)
{
    const QPointF inWindow = target->mapTo(form, at);
    const QPointF global = target->mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
        QCoreApplication::postEvent(form->windowHandle(),
            new QMouseEvent(type, inWindow, inWindow, global, button, held, Qt::NoModifier));
    }
}

QStringList TestSpotPanel::rowsInView() const
{
    QTreeView* list = spotList();
    QStringList rows;
    for (int y = 0; y < list->viewport()->height();) {
        const QModelIndex row = list->indexAt(QPoint(1, y));
        if (!row.isValid())
            break;
        const QRect r = list->visualRect(row);
        rows << QString("%1 at %2").arg(row.siblingAtColumn(0).data().toString()).arg(r.top());
        y = r.bottom() + 1;
    }
    return rows;
}

QMap<QString, Geometry> TestSpotPanel::geometry() const
{
    QMap<QString, Geometry> g;
    for (const platform::Control& c : form->design().controls()) {
        if (squeezable(c.kind()))
            g[c.name()] = {c.top(), c.height(), 0, 0};
        else if (c.kind() == platform::ControlKind::Line)
            g[c.name()] = {0, 0, c.y1(), c.y2()};
    }
    return g;
}

void TestSpotPanel::listMakesRoomAlongTheBottom()
{
    const QMap<QString, Geometry> before = geometry();
    done("Telnet", true);
    const QMap<QString, Geometry> after = geometry();
    double lowest = 0;
    for (auto it = before.begin(); it != before.end(); ++it) {
        const Geometry& a = after[it.key()];
        // The area itself is placed anew after the squeeze.
        if (it.key() == "txtDX" || it.key() == "lblDX" || it.key() == "LineDX"
            || it.key().startsWith("lblFreqSpot"))
            continue;
        QVERIFY2(near(a.top, it->top * 0.9) && near(a.height, it->height * 0.9) && near(a.y1, it->y1 * 0.9)
                && near(a.y2, it->y2 * 0.9),
            qPrintable(it.key()));
        if (control(it.key())->kind() == platform::ControlKind::Line)
            continue;
        lowest = std::max(lowest, a.top + a.height);
    }
    const platform::FormGeometry& win = form->design().window();
    platform::Control* list = control("txtDX");
    QVERIFY(shown("txtDX"));
    QVERIFY(list->top() >= lowest - 0.01);
    QVERIFY(near(list->top() + list->height(), win.innerHeight()));
    QVERIFY(near(list->left(), 0.01 * win.width()));
    QVERIFY(near(list->width(), 0.97 * win.width()));
    platform::Control* panel = control("lblDX");
    QVERIFY(!shown("lblDX"));
    QCOMPARE(panel->top(), list->top());
    QCOMPARE(panel->width(), list->width());
    QVERIFY(!shown("LineDX"));

    // Spots head the list.
    feed(testing::clusterSpotLine("K1ABC", "14025.0") + testing::clusterSpotLine("VE3XYZ", "7030.0"));
    auto* model = qobject_cast<logbook::SpotListModel*>(form->control<QTreeView>("txtDX")->model());
    QTRY_COMPARE(model->rowCount(), 2);
    QCOMPARE(model->cellText(0, 0), QString("VE3XYZ"));
    QCOMPARE(model->cellText(1, 0), QString("K1ABC"));
}

void TestSpotPanel::bandMapPanelAxisAndScale()
{
    logbook::bandState().CurBand = "40";
    done("Telnet", false);
    QVERIFY(!shown("txtDX"));
    QVERIFY(shown("lblDX") && shown("LineDX"));
    platform::Control* panel = control("lblDX");
    platform::Control* axis = control("LineDX");
    const double half = control("lblDXSpot_0")->width() / 2;
    QVERIFY(near(axis->x1(), panel->left() + half));
    QVERIFY(near(axis->x2(), panel->left() + panel->width() - half));
    QVERIFY(near(axis->y1(), panel->top() + panel->height() / 2));
    const QStringList captions {"7.000", "7.075", "7.150", "7.225", "7.300"};
    for (int k = 0; k < 5; ++k) {
        platform::Control* scale = control(QString("lblFreqSpot_%1").arg(k));
        QVERIFY(shown(scale->name()));
        QCOMPARE(qobject_cast<QLabel*>(scale->widget())->text(), captions[k]);
        QVERIFY(near(scale->left() + scale->width() / 2, axis->x1() + k * 0.25 * (axis->x2() - axis->x1())));
        QVERIFY(near(scale->top(), axis->y1() + 0.004 * form->design().window().height()));
    }
    for (int i = 0; i < 50; ++i)
        QVERIFY(!shown(QString("lblDXSpot_%1").arg(i)));
}

void TestSpotPanel::switchingKeepsThePlace()
{
    done("Telnet", true);
    const QMap<QString, Geometry> placed = geometry();
    done("Telnet", false);
    QVERIFY(!shown("txtDX") && shown("lblDX"));
    done("TNC", true);
    QVERIFY(shown("txtDX") && !shown("lblDX") && !shown("LineDX"));
    const QMap<QString, Geometry> after = geometry();
    for (auto it = placed.begin(); it != placed.end(); ++it)
        QVERIFY2(
            near(after[it.key()].top, it->top) && near(after[it.key()].y1, it->y1), qPrintable(it.key()));
}

void TestSpotPanel::noneTakesTheAreaAway()
{
    const QMap<QString, Geometry> before = geometry();
    done("Telnet", false);
    done("None", true);
    const QMap<QString, Geometry> after = geometry();
    for (auto it = before.begin(); it != before.end(); ++it) {
        const QString& name = it.key();
        if (name == "txtDX" || name == "lblDX" || name == "LineDX" || name.startsWith("lblDXSpot")
            || name.startsWith("lblFreqSpot"))
            continue;
        const Geometry& a = after[name];
        QVERIFY2(
            near(a.top, it->top, 0.001) && near(a.height, it->height, 0.001) && near(a.y1, it->y1, 0.001),
            qPrintable(name));
    }
    for (const char* name : {"txtDX", "lblDX", "lblDXSpot_7", "lblFreqSpot_2"}) {
        QVERIFY(!shown(name));
        QCOMPARE(control(name)->top(), 1000.0);
    }
    QCOMPARE(control("LineDX")->y1(), 1000.0);
    QVERIFY(!shown("LineDX"));
}

void TestSpotPanel::noneWhileAbsentChangesNothing()
{
    const QMap<QString, Geometry> before = geometry();
    done("None", false);
    const QMap<QString, Geometry> after = geometry();
    for (auto it = before.begin(); it != before.end(); ++it)
        QVERIFY2(after[it.key()].top == it->top && after[it.key()].y1 == it->y1, qPrintable(it.key()));
    QVERIFY(!shown("txtDX") && !shown("lblDX"));
}

void TestSpotPanel::listClickTunesAndEntersTheCall_data()
{
    QTest::addColumn<QString>("rig");
    QTest::addColumn<QList<float>>("tunes");
    // Spots filed while the rig is being tuned (or while a box about a
    // failed change stands) push the clicked row down.
    QTest::addColumn<int>("arriving");
    QTest::newRow("a rig") << "Kenwood" << QList<float> {14.025f} << 0;
    QTest::newRow("no rig: the call all the same") << "None" << QList<float> {} << 0;
    QTest::newRow("spots filed while the rig is tuned") << "Kenwood" << QList<float> {14.025f} << 3;
}

void TestSpotPanel::listClickTunesAndEntersTheCall()
{
    QFETCH(QString, rig);
    QFETCH(QList<float>, tunes);
    QFETCH(int, arriving);
    logbook::preferences().RigType = rig;
    form->spots().calls().ChangeFrequency = [&](float mhz) {
        tuned << mhz;
        for (int i = 0; i < arriving; ++i)
            feed(testing::clusterSpotLine(QString("N%1NEW").arg(i), "14030.0"));
        form->spots().showWaitingSpotRows();
    };
    done("Telnet", true);
    QTreeView* list = form->control<QTreeView>("txtDX");
    // A click on the empty list only puts the focus into the call field.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(focused(), QString("txtCall"));
    QCOMPARE(field("txtCall")->text(), QString());

    feed(testing::clusterSpotLine("K1ABC", "14025.0") + testing::clusterSpotLine("VE3XYZ", "7030.0"));
    QTRY_COMPARE(list->model()->rowCount(), 2);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    const QRect second = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(tuned, tunes);
    QCOMPARE(field("txtCall")->text(), QString("K1ABC"));
    // The Tab moves on from the call field as a typed one does.
    QTRY_VERIFY(focused() != "txtCall");
}

void TestSpotPanel::keysTypedBehindAClickFollowIt_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("option"); // the begin-field option
    QTest::addColumn<QString>("before"); // typed before the click
    QTest::addColumn<QString>("behind"); // typed behind it, waiting with it
    // The click moves on from the call as a Tab does; the keys behind it go
    // on from where it led, however long they waited.
    QTest::newRow("list, # first, Tabs") << "list"
                                         << "numopt"
                                         << "1{Tab}a{Tab}"
                                         << "85{Tab}ct";
    QTest::newRow("list, # first, Spaces") << "list"
                                           << "numopt"
                                           << "1 a "
                                           << "85 ct";
    QTest::newRow("list, call first") << "list"
                                      << "callopt"
                                      << ""
                                      << "1{Tab}a{Tab}85{Tab}ct";
    // The first arrival at the check goes back for the number.
    QTest::newRow("list, call twice") << "list"
                                      << "mnuCallTwice"
                                      << ""
                                      << "1{Tab}a{Tab}{Tab}85{Tab}ct";
    QTest::newRow("band map, # first") << "band map"
                                       << "numopt"
                                       << "1 a "
                                       << "85 ct";
}

void TestSpotPanel::keysTypedBehindAClickFollowIt()
{
    QFETCH(QString, view);
    QFETCH(QString, option);
    QFETCH(QString, before);
    QFETCH(QString, behind);
    logbook::preferences().RigType = "Kenwood";
    logbook::bandState().CurBand = "20";
    choose(option);
    done("Telnet", view == "list");
    feed(testing::clusterSpotLine("W1ZZZ", "14025.0"));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QWidget* spot = nullptr;
    QPoint at;
    if (view == "list") {
        QTRY_COMPARE(spotList()->model()->rowCount(), 1);
        spot = spotList()->viewport();
        at = spotList()->visualRect(spotList()->model()->index(0, 0)).center();
    } else {
        form->spots().DisplayBandMapLabels();
        for (int i = 0; i < 50 && !spot; ++i) {
            auto* l = form->control<QLabel>(QString("lblDXSpot_%1").arg(i));
            if (l->isVisible() && l->toolTip().startsWith("W1ZZZ "))
                spot = l;
        }
        QVERIFY(spot);
        at = spot->rect().center();
    }

    field(option == "numopt" ? "txtNum" : "txtCall")->setFocus();
    type(before);
    clickAhead(spot, at, view == "list" ? Qt::LeftButton : Qt::RightButton);
    testing::typeAhead(form->windowHandle(), behind);
    QCOMPARE(tuned, QList<float> {14.025f});
    // The program has caught up when the Enter comes.
    QCoreApplication::processEvents();
    type("{Enter}");
    QCOMPARE(logbook::contactLog().QSOCount, 1);
    const logbook::LogRecord& r = logbook::contactLog().row(1);
    QCOMPARE((QStringList {r.LogNumRec, r.LogPre, r.LogCall, r.LogCk, r.LogSec}),
        (QStringList {"1", "A", "W1ZZZ", "85", "CT"}));
}

void TestSpotPanel::outsideBytesReachNoCellOrField_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("listed"); // the Call cell
    QTest::addColumn<QString>("entered"); // the call field after a click
    const auto line = [](const QString& call, const QString& comment) {
        return testing::spotLineFrom("N1XX", "14025.0", call, comment);
    };
    QTest::newRow("carriage return inside the call") << line("W9CR\rXY", "CQ SS") << "W9CRXY"
                                                     << "W9CRXY";
    QTest::newRow("bell, escape and NUL in the comment")
        << line("K1ABC", QString("CQ\a\x1b[1m SS") + QChar(0)) << "K1ABC"
        << "K1ABC";
    QTest::newRow("lower case and a quote: as typing gives them") << line("K1a\"bc", "CQ") << "K1a\"bc"
                                                                  << "K1ABC";
    QTest::newRow("Latin-1 control characters")
        << line(QString("K1AB") + QChar(0x9b), QString("CQ") + QChar(0x85)) << "K1AB"
        << "K1AB";
}

void TestSpotPanel::outsideBytesReachNoCellOrField()
{
    QFETCH(QString, line);
    QFETCH(QString, listed);
    QFETCH(QString, entered);
    done("Telnet", true);
    QTreeView* list = form->control<QTreeView>("txtDX");
    feed(line);
    QCOMPARE(list->model()->rowCount(), 1);
    for (int c = 0; c < list->model()->columnCount(); ++c) {
        const QString cell = list->model()->index(0, c).data().toString();
        for (const QChar ch : cell)
            QVERIFY2(ch.unicode() >= 0x20 && (ch.unicode() < 0x7f || ch.unicode() > 0x9f),
                qPrintable(QString("column %1 holds character %2").arg(c).arg(ch.unicode())));
    }
    QCOMPARE(list->model()->index(0, 0).data().toString(), listed);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    QCOMPARE(field("txtCall")->text(), entered);
}

void TestSpotPanel::aClickedRowPushedOutLeavesTheListWhereItIs_data()
{
    QTest::addColumn<int>("perRead");
    // One at a time, the picked row reaches the very last place of a full
    // list before the next spot pushes it out.
    QTest::newRow("a busy cluster: a few spots in each read") << 7;
    QTest::newRow("spots one at a time") << 1;
}

void TestSpotPanel::aClickedRowPushedOutLeavesTheListWhereItIs()
{
    QFETCH(int, perRead);
    constexpr int kListRows = 200;
    done("Telnet", true);
    QTreeView* list = spotList();
    const auto topRow = [&] { return list->indexAt(QPoint(1, 1)).row(); };
    spotsCome(10);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    const QString clicked = list->currentIndex().data().toString();
    QCOMPARE(clicked, QString("W8AA"));

    // The clicked row moves down under the new ones, picked, and goes once
    // the list is full: the operator still sees the newest spots.
    const int rowsBelowIt = kListRows - 2;
    while (sent - 10 < 210) {
        spotsCome(perRead);
        const QString at = QString("after %1 more spots").arg(sent - 10);
        QVERIFY2(topRow() == 0, qPrintable(at + QString(": row %1 on top").arg(topRow())));
        QCOMPARE(list->model()->index(0, 0).data().toString(), spotCall(sent - 1));
        if (sent - 10 <= rowsBelowIt) {
            QCOMPARE(list->currentIndex().data().toString(), clicked);
            continue;
        }
        QVERIFY2(!list->currentIndex().isValid(),
            qPrintable(at + QString(": row %1 current").arg(list->currentIndex().row())));
        QVERIFY2(list->selectionModel()->selectedIndexes().isEmpty(), qPrintable(at));
    }
    // The list keeps the 200 newest.
    QCOMPARE(list->model()->rowCount(), kListRows);
    QCOMPARE(list->model()->index(kListRows - 1, 0).data().toString(), spotCall(sent - kListRows));

    // The operator scrolls down to read older spots, and back up a little:
    // new spots leave the rows in view where they are.
    QScrollBar* bar = list->verticalScrollBar();
    for (const auto step : {QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepAdd,
             QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepSub})
        bar->triggerAction(step);
    QVERIFY(bar->value() > 0 && bar->value() < bar->maximum());
    const QStringList inView = rowsInView();
    for (int batch = 0; batch < 5; ++batch) {
        spotsCome(perRead);
        QCOMPARE(rowsInView(), inView);
    }
    QVERIFY(!list->currentIndex().isValid());
}

void TestSpotPanel::scrolledDownTheRowsInViewStay_data()
{
    QTest::addColumn<int>("listed"); // spots before the operator scrolls
    QTest::addColumn<int>("perRead");
    QTest::newRow("spots one at a time") << 60 << 1;
    QTest::newRow("a few spots in each read") << 60 << 7;
    QTest::newRow("a full list: the oldest go at the bottom") << 230 << 1;
    QTest::newRow("a full list, a few spots in each read") << 230 << 7;
}

void TestSpotPanel::scrolledDownTheRowsInViewStay()
{
    QFETCH(int, listed);
    QFETCH(int, perRead);
    done("Telnet", true);
    QTreeView* list = spotList();
    QScrollBar* bar = list->verticalScrollBar();
    spotsCome(listed);
    QCOMPARE(bar->value(), 0);

    // Five notches down to read older spots: 20 new spots later the same
    // spots are in view, each on the same pixel row.
    wheel(5);
    QVERIFY2(bar->value() > 0, "the wheel did not scroll the list");
    const QStringList inView = rowsInView();
    QVERIFY(inView.size() > 2);
    QVERIFY(!inView.first().startsWith(spotCall(sent - 1) + ' '));
    const int before = sent;
    while (sent - before < 20) {
        spotsCome(perRead);
        QCOMPARE(list->model()->index(0, 0).data().toString(), spotCall(sent - 1));
        QCOMPARE(rowsInView(), inView);
    }

    // Back at the top the newest spot is the top row again, and stays so.
    for (int n = 0; bar->value() > 0 && n < 100; ++n)
        wheel(-1);
    QCOMPARE(bar->value(), 0);
    for (int batch = 0; batch < 3; ++batch) {
        spotsCome(perRead);
        QCOMPARE(rowsInView().value(0), spotCall(sent - 1) + " at 0");
        QCOMPARE(bar->value(), 0);
    }
}

void TestSpotPanel::aClickAtTheTopKeepsTheNewestOnTop()
{
    logbook::preferences().RigType = "Kenwood";
    done("Telnet", true);
    QTreeView* list = spotList();
    QScrollBar* bar = list->verticalScrollBar();
    spotsCome(30);
    const int rowsShown = rowsInView().size();
    QVERIFY(rowsShown > 3);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    const QString third = spotCall(sent - 3);
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 0)).center());
    QCOMPARE(tuned, QList<float> {14.025f});
    QCOMPARE(field("txtCall")->text(), third);

    // Spots keep coming while the operator works the station clicked: they
    // push its row down out of sight, and the list stays at its top with
    // the newest spot on the top row. Watched for longer than a double
    // click takes, after which a view would bring the clicked row back.
    spotsCome(rowsShown);
    QElapsedTimer watched;
    watched.start();
    while (watched.elapsed() < QApplication::doubleClickInterval() + 400) {
        QTest::qWait(20);
        spotsCome(1);
        const QString at = QString("%1 ms after the click").arg(watched.elapsed());
        QVERIFY2(bar->value() == 0, qPrintable(at + QString(": scrolled to %1").arg(bar->value())));
        QVERIFY2(rowsInView().value(0) == spotCall(sent - 1) + " at 0",
            qPrintable(at + ": " + rowsInView().value(0) + " on top"));
    }
    QCOMPARE(tuned, QList<float> {14.025f});
}

void TestSpotPanel::aBurstFillsTheListWithItsNewest()
{
    // A cluster sends a backlog in one read, more spots than the list
    // holds: the list ends full of the burst's newest, none from before it.
    done("Telnet", true);
    spotsCome(5);
    spotsCome(spots::kSpotListRows + 50);
    const QAbstractItemModel* model = spotList()->model();
    QCOMPARE(model->rowCount(), spots::kSpotListRows);
    QCOMPARE(model->index(0, 0).data().toString(), spotCall(sent - 1));
    QCOMPARE(
        model->index(spots::kSpotListRows - 1, 0).data().toString(), spotCall(sent - spots::kSpotListRows));
}

void TestSpotPanel::bandMapScale_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QStringList>("spots"); // kHz
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("160, no spot: the whole band")
        << "160" << QStringList {} << QStringList {"1.800", "1.850", "1.900", "1.950", "2.000"};
    QTest::newRow("one spot: no narrowing")
        << "20" << QStringList {"14025.0"} << QStringList {"14.000", "14.088", "14.175", "14.263", "14.350"};
    QTest::newRow("two spots: narrowed with 1 kHz to spare")
        << "20" << QStringList {"14021.0", "14059.0", "7025.0"}
        << QStringList {"14.020", "14.030", "14.040", "14.050", "14.060"};
    QTest::newRow("a band it does not know")
        << "17" << QStringList {"14025.0"} << QStringList {".000", ".000", ".000", ".000", ".000"};
}

void TestSpotPanel::bandMapScale()
{
    QFETCH(QString, band);
    QFETCH(QStringList, spots);
    QFETCH(QStringList, captions);
    logbook::bandState().CurBand = band;
    done("Telnet", false);
    for (int n = 0; n < spots.size(); ++n)
        feed(testing::clusterSpotLine(QString("K%1AB").arg(n + 1), spots[n]));
    form->spots().DisplayBandMapLabels();
    for (int k = 0; k < 5; ++k)
        QCOMPARE(form->control<QLabel>(QString("lblFreqSpot_%1").arg(k))->text(), captions[k]);
}

void TestSpotPanel::spotLabelsByFrequencyAndAge()
{
    logbook::bandState().CurBand = "20";
    logbook::stationInfo().UTCOffset = 5;
    done("Telnet", false);
    // Filed an hour, 59 minutes, 20 minutes and a minute ago, oldest first.
    const QDateTime start = fx->clock.local;
    const QList<QPair<QString, QString>> spots {
        {"W1OLD", "14010.0"}, {"W2GRY", "14020.0"}, {"W3WHT", "14030.0"}, {"W4NEW", "14040.0"}};
    const QList<int> filedAt {0, 60, 2400, 3540};
    for (int n = 0; n < spots.size(); ++n) {
        fx->clock.local = start.addSecs(filedAt[n]);
        feed(testing::clusterSpotLine(spots[n].first, spots[n].second));
    }
    fx->clock.local = start.addSecs(3600);
    form->spots().DisplayBandMapLabels();

    // Slots 46 to 49 hold them; the hour-old one is not shown.
    QLabel* oldest = form->control<QLabel>("lblDXSpot_46");
    QVERIFY(!oldest->isVisibleTo(form));
    const QList<QColor> colours {QColor(192, 192, 192), QColor(255, 255, 255), QColor(255, 255, 128)};
    platform::Control* axis = control("LineDX");
    for (int n = 1; n <= 3; ++n) {
        const QString name = QString("lblDXSpot_%1").arg(46 + n);
        QLabel* label = form->control<QLabel>(name);
        QVERIFY2(label->isVisibleTo(form), qPrintable(name));
        QCOMPARE(platform::foreColor(label), colours[n - 1]);
        QCOMPARE(label->text(), spots[n].first.left(2));
        platform::Control* c = control(name);
        // Above the axis, centred over its frequency.
        QVERIFY(near(c->top(), axis->y1() - c->height() - 0.004 * form->design().window().height()));
        // The scale runs over all four, the hour-old one too.
        const double f0 = 14.009, f4 = 14.041;
        const double f = spots[n].second.toDouble() / 1000;
        QVERIFY(near(
            c->left() + c->width() / 2, axis->x1() + (f - f0) / (f4 - f0) * (axis->x2() - axis->x1()), 1));
    }
    QCOMPARE(form->control<QLabel>("lblDXSpot_49")->toolTip(),
        "W4NEW  14.040  " + start.addSecs(3540 + 5 * 3600).toString("hh:mm:ss"));
    // At 59 minutes the grey one is still there; a minute later it goes.
    fx->clock.local = start.addSecs(60 + 3600);
    form->spots().DisplayBandMapLabels();
    QVERIFY(!form->control<QLabel>("lblDXSpot_47")->isVisibleTo(form));
    QVERIFY(form->control<QLabel>("lblDXSpot_48")->isVisibleTo(form));
}

void TestSpotPanel::spotLabelMouse()
{
    logbook::bandState().CurBand = "20";
    done("Telnet", false);
    feed(testing::clusterSpotLine("K1ABC", "14025.0") + testing::clusterSpotLine("VE3XYZ", "14035.0"));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->spots().DisplayBandMapLabels();
    QLabel* k1 = form->control<QLabel>("lblDXSpot_48");
    QLabel* ve3 = form->control<QLabel>("lblDXSpot_49");
    QVERIFY(k1->isVisible() && ve3->isVisible());

    QTest::mouseMove(k1);
    QTRY_COMPARE(label("lblDupe")->text(), k1->toolTip());

    // A spot filed while the rig is being tuned takes the clicked spot's
    // slot: the call entered is the clicked one all the same.
    form->spots().calls().ChangeFrequency = [&](float mhz) {
        tuned << mhz;
        feed(testing::clusterSpotLine("N5NEW", "14030.0"));
    };
    QTest::mouseClick(k1, Qt::RightButton);
    QCOMPARE(tuned, QList<float> {14.025f});
    QCOMPARE(field("txtCall")->text(), QString("K1ABC"));
    QCOMPARE(spots::spotTable().SpotCall[47], QString("K1ABC"));
    QCOMPARE(spots::spotTable().SpotFreq[47], 14.025f);
    QCOMPARE(spots::spotTable().SpotCall[48], QString("VE3XYZ"));
    QCOMPARE(spots::spotTable().SpotCall[49], QString("N5NEW"));
    form->spots().calls().ChangeFrequency = [this](float mhz) { tuned << mhz; };
    form->spots().DisplayBandMapLabels();
    k1 = form->control<QLabel>("lblDXSpot_47");
    ve3 = form->control<QLabel>("lblDXSpot_48");

    QTest::mouseClick(ve3, Qt::LeftButton);
    QCOMPARE(spots::spotTable().SpotFreq[48], 0.0f);
    QVERIFY(!ve3->isVisible());
    QVERIFY(k1->isVisible());
    // The list keeps its row.
    QTRY_COMPARE(form->control<QTreeView>("txtDX")->model()->rowCount(), 3);
}

void TestSpotPanel::verifyMapShowsTheTable() const
{
    const spots::SpotTable& t = spots::spotTable();
    platform::Control* axis = control("LineDX");
    QStringList ticks;
    for (int k = 0; k < 5; ++k)
        ticks << form->control<QLabel>(QString("lblFreqSpot_%1").arg(k))->text();
    const double f0 = ticks.first().toDouble(), f4 = ticks.last().toDouble();
    const QDateTime now = fx->clock.local;
    const float offset = logbook::stationInfo().UTCOffset;
    const double gap = 0.004 * form->design().window().height();
    bool older = false; // an hour-old spot hides every older one
    QList<QLabel*> shownLabels;
    for (int i = spots::kNewestSlot; i >= 0; --i) {
        const QString name = QString("lblDXSpot_%1").arg(i);
        QLabel* l = form->control<QLabel>(name);
        QCOMPARE(l->objectName(), name);
        const float f = t.SpotFreq[size_t(i)];
        const bool inside = f > float(f0) && f < float(f4);
        if (!inside) {
            QVERIFY2(!l->isVisibleTo(form), qPrintable(name));
            continue;
        }
        const qint64 age = t.SpotTime[size_t(i)].secsTo(now);
        older = older || age >= 3600;
        QCOMPARE(l->isVisibleTo(form), !older);
        if (older)
            continue;
        shownLabels.prepend(l);
        QCOMPARE(l->text(), t.SpotPrefix[size_t(i)]);
        const QString utc = t.SpotTime[size_t(i)].addSecs(qRound64(offset * 60) * 60).toString("hh:mm:ss");
        QCOMPARE(l->toolTip(), t.SpotCall[size_t(i)] + "  " + QString::number(f, 'f', 3) + "  " + utc);
        const QColor colour = age < 600 ? QColor(255, 255, 128)
            : age < 1800                ? QColor(255, 255, 255)
                                        : QColor(192, 192, 192);
        QCOMPARE(platform::foreColor(l), colour);
        platform::Control* c = control(name);
        QVERIFY(near(c->top(), axis->y1() - c->height() - gap));
        QVERIFY(
            near(c->left() + c->width() / 2, axis->x1() + (f - f0) / (f4 - f0) * (axis->x2() - axis->x1())));
    }
    // Stacked in the order they came, the newest on top.
    const QObjectList siblings = form->control<QLabel>("lblDXSpot_0")->parentWidget()->children();
    for (int n = 1; n < shownLabels.size(); ++n)
        QVERIFY(siblings.indexOf(shownLabels[n - 1]) < siblings.indexOf(shownLabels[n]));
}

void TestSpotPanel::countLabelChanges()
{
    tipChanges = moves = 0;
    struct Counter : QObject {
        TestSpotPanel* test;
        explicit Counter(TestSpotPanel* t, QObject* parent)
            : QObject(parent)
            , test(t)
        {
        }
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::ToolTipChange)
                ++test->tipChanges;
            else if (e->type() == QEvent::Move)
                ++test->moves;
            return false;
        }
    };
    auto* counter = new Counter(this, form);
    for (int i = 0; i < spots::kSpotSlots; ++i)
        form->control<QLabel>(QString("lblDXSpot_%1").arg(i))->installEventFilter(counter);
}

void TestSpotPanel::aNewSpotDrawsOneLabelAfresh()
{
    logbook::bandState().CurBand = "20";
    logbook::stationInfo().UTCOffset = 5;
    done("Telnet", false);
    // A full table on 20 m whose scale the next spot leaves as it is: the
    // lowest and the highest frequency come again and again.
    auto khz = [](int n) { return n % 10 == 0 ? 14100.0 : n % 10 == 5 ? 14200.0 : 14110.0 + (n * 7) % 80; };
    for (int n = 0; n < 60; ++n) {
        fx->clock.advance(20);
        feed(testing::clusterSpotLine(
            QString("K%1AB%2").arg(n % 10).arg(QChar('A' + n % 26)), QString::number(khz(n), 'f', 1)));
    }
    QCoreApplication::processEvents();
    verifyMapShowsTheTable();
    if (QTest::currentTestFailed())
        return;
    const QStringList scale = [this] {
        QStringList texts;
        for (int k = 0; k < 5; ++k)
            texts << form->control<QLabel>(QString("lblFreqSpot_%1").arg(k))->text();
        return texts;
    }();
    QCOMPARE(scale.first(), QString("14.099"));
    QCOMPARE(scale.last(), QString("14.201"));

    countLabelChanges();
    fx->clock.advance(20);
    feed(testing::clusterSpotLine("W9NEW", "14150.0"));
    QTRY_COMPARE(form->control<QLabel>("lblDXSpot_49")->text(), QString("W9"));
    QCoreApplication::processEvents();
    verifyMapShowsTheTable();
    QCOMPARE(tipChanges, 1);
    QVERIFY2(moves <= 1, qPrintable(QString::number(moves)));
}

void TestSpotPanel::aBacklogDrawsTheMapOnce()
{
    logbook::bandState().CurBand = "40";
    done("Telnet", false);
    countLabelChanges();
    QString backlog;
    for (int n = 0; n < 130; ++n)
        backlog += testing::clusterSpotLine(
            QString("N%1X%2%3").arg(n % 10).arg(QChar('A' + n % 26)).arg(QChar('A' + n / 26)),
            QString::number(7001 + n * 2) + ".0");
    feed(backlog);
    QTRY_COMPARE(form->control<QLabel>("lblDXSpot_49")->text(), QString("N9"));
    QCoreApplication::processEvents();
    verifyMapShowsTheTable();
    // Each label's tool tip made once for the read, not once per spot.
    QVERIFY2(tipChanges <= spots::kSpotSlots, qPrintable(QString::number(tipChanges)));

    // The operator deletes one: drawn at once, the others stay as they are.
    tipChanges = moves = 0;
    QTest::mouseClick(form->control<QLabel>("lblDXSpot_30"), Qt::LeftButton);
    QVERIFY(!form->control<QLabel>("lblDXSpot_30")->isVisible());
    verifyMapShowsTheTable();
    QCOMPARE(tipChanges, 0);
}

QTEST_MAIN(TestSpotPanel)
#include "tst_spot_panel.moc"
