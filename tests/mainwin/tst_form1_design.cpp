// The main window as designed: every row of its table built once, the tab
// order, the section grid in its district blocks, the menu tree, and a layout
// that fits a 640 x 480 screen with nothing overlapping or cut off.

#include "log/recent_contacts.h"
#include "log/section_table_data.h"
#include "mainwin/form1.h"
#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <climits>

using platform::ControlKind;

namespace {

// Builds the name a member of a control array carries. For example, arrayName("Label10", 80) gives
// "Label10_80", which is the grid label for the section at index 80.
QString arrayName(const QString& name, int i)
{
    return name + '_' + QString::number(i);
}

// The spot list and the band map share one rectangle and are placed by
// spotting at run time; in the design they are parked out of the way.
bool isSpotArea(const QString& name)
{
    return name == "txtDX" || name == "lblDX" || name == "LineDX" || name.startsWith("lblDXSpot_")
        || name.startsWith("lblFreqSpot_");
}

// A grid control is either a section label (any name starting "Label10_") or a control whose name
// equals one group name in kSectionGroups. These are the cells that the frame, neighbour and line
// checks measure.
bool isGridControl(const platform::Control& c)
{
    if (c.name().startsWith("Label10_"))
        return true;
    for (const auto& g : logbook::kSectionGroups) {
        if (c.name() == g.name)
            return true;
    }
    return false;
}

// Pixel geometry of the control's widget. The control must have a widget, because widget() is used
// without a check.
QRect rectOf(const platform::Control& c)
{
    return c.widget()->geometry();
}

// The grid control straight above (or, with `below`, straight under) the
// named one: the nearest whose columns overlap it.
QString gridNeighbour(platform::DesignedForm& d, const QString& name, bool below = false)
{
    // Pixel rectangle of the starting cell. Each other grid control is measured against it by its
    // vertical gap.
    const QRect cell = rectOf(*d.find(name));
    QString nearest;
    // Starts at INT_MAX so that the first positive gap found always replaces it.
    int distance = INT_MAX;
    for (const platform::Control& c : d.controls()) {
        if (!isGridControl(c) || c.name() == name)
            continue;
        const QRect r = rectOf(c);
        // QRect::right() is left + width - 1, so the test is inclusive. A control that shares even
        // one pixel column with the cell counts as the same column.
        if (r.left() > cell.right() || r.right() < cell.left())
            continue;
        // Above: the gap is from the other control's bottom to this cell's top. Below: it is from
        // this cell's bottom to the other's top. For example, with the cell top at 200, bottoms at
        // 190 and 150 give gaps of 10 and 50, so the first one wins.
        const int gap = below ? r.top() - cell.bottom() : cell.top() - r.bottom();
        // Only strictly positive gaps count, so touching or overlapping controls are never chosen.
        // On equal gaps the first one in controls() order stays. With no candidate the result is
        // an empty string.
        if (gap > 0 && gap < distance) {
            distance = gap;
            nearest = c.name();
        }
    }
    return nearest;
}

} // namespace

// init() rebuilds the screen and the form before each test function and each data row, so shown
// widgets or focus from one case never reach the next.
class TestForm1Design : public QObject {
    Q_OBJECT

private slots:
    // The design as it shows on the design screen, where the window's
    // scaling at load leaves every length as designed.
    void init()
    {
        // The fake screen exists before Form1 is built, because the form takes its size from the
        // screen when it is constructed.
        screen = std::make_unique<testing::FakeScreen>(platform::kDesignWidth, platform::kDesignHeight);
        form = std::make_unique<mainwin::Form1>();
    }
    void cleanup()
    {
        // The form goes first, so it is never left alive after the screen it was sized against.
        form.reset();
        screen.reset();
    }

    void builtFromTheTable();
    void tabOrder_data();
    void tabOrder();
    void timersWaitForStartUp();

    void sectionIndex_data();
    void sectionIndex();
    void everySectionInOneGroup();
    void sectionLabelsInTheirBlocks_data();
    void sectionLabelsInTheirBlocks();
    void westCentralFloridaAmongCallArea4();
    void gridInsideFrameAndNoLineCrossesACell();

    void menuItems_data();
    void menuItems();
    void menuOrder_data();
    void menuOrder();

    void layoutFitsWithoutOverlap();
    void textsFit_data();
    void textsFit();
    void listColumnsHoldTheirTexts_data();
    void listColumnsHoldTheirTexts();

private:
    std::unique_ptr<testing::FakeScreen> screen;
    std::unique_ptr<mainwin::Form1> form;
};

// ---- controls ----------------------------------------------------------------

// Every row of the table makes one control of its kind under its own name,
// shown or hidden as designed; nothing else is built.
void TestForm1Design::builtFromTheTable()
{
    // The names set catches an object name listed twice in the table. The final count catches
    // controls built that the table does not list.
    const std::vector<platform::ControlSpec> table = mainwin::form1DesignTable();
    QSet<QString> names;
    for (const platform::ControlSpec& spec : table) {
        const QString name = spec.objectName();
        QVERIFY2(!names.contains(name), qPrintable("twice: " + name));
        names.insert(name);
        const platform::Control* c = form->design().find(name);
        // Non-widget controls such as timers still need an object under the table's name.
        QVERIFY2(c && c->object(), qPrintable(name));
        QCOMPARE(c->object()->objectName(), name);
        QCOMPARE(int(c->kind()), int(spec.kind));
        // Before show(), isHidden() is true only for widgets hidden explicitly. A row marked
        // visible must therefore not be hidden, and an invisible row must be. Controls without a
        // widget skip this check.
        if (QWidget* w = c->widget())
            QVERIFY2(w->isHidden() != spec.visible, qPrintable(name));
    }
    // The size must be equal, not just at least as large. Each table name was already found, so
    // any extra control would be one the table does not describe.
    QCOMPARE(form->design().controls().size(), table.size());
}

void TestForm1Design::tabOrder_data()
{
    // Each row lists the focus chain from the first field. Tab must visit the names in exactly
    // this order.
    QTest::addColumn<bool>("postContest");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("entry row") << false
                               << QStringList {"txtNum", "txtPre", "txtCall", "txtCK", "txtSec", "cmdClear"};
    QTest::newRow("post-contest fields shown")
        << true
        << QStringList {"txtNum", "txtPre", "txtCall", "txtCK", "txtSec", "txtPostConTime", "txtPostConDate",
               "cmdClear"};
}

void TestForm1Design::tabOrder()
{
    QFETCH(bool, postContest);
    QFETCH(QStringList, order);
    // The post-contest labels and fields are hidden at design. Hidden widgets are skipped by Tab,
    // so they join the chain only after being shown here, before the window appears.
    if (postContest) {
        for (auto n : {"lblPostConTime", "txtPostConTime", "lblPostConDate", "txtPostConDate"})
            form->design().widget(n)->show();
    }
    form->show();
    // Key clicks go to the active window. Waiting for activation keeps the first Tab from being
    // lost.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->design().widget(order.first())->setFocus();
    // The loop takes order.size() - 1 steps. Where focus goes after the last name is not checked.
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(form->windowHandle(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
    }
}

void TestForm1Design::timersWaitForStartUp()
{
    // Right after construction, every control of the Timer kind must be stopped. Its object is
    // taken as a QTimer.
    for (const platform::Control& c : form->design().controls()) {
        if (c.kind() == ControlKind::Timer)
            QVERIFY2(!qobject_cast<QTimer*>(c.object())->isActive(), qPrintable(c.name()));
    }
}

// ---- section grid ------------------------------------------------------------

void TestForm1Design::sectionIndex_data()
{
    // Indices are 1-based, with "CT" at 1, and 0 means no match. The lookup is exact, so lower
    // case, a trailing blank or an empty string all give 0. "WCF" sits at 80, after "NT" at 79, so
    // table order does not follow the display groups.
    QTest::addColumn<QString>("abbr");
    QTest::addColumn<int>("index");
    QTest::newRow("first") << "CT" << 1;
    QTest::newRow("WCF after the Northern Territories") << "WCF" << 80;
    QTest::newRow("NT") << "NT" << 79;
    QTest::newRow("last") << "GTA" << 83;
    QTest::newRow("lower case") << "ct" << 0;
    QTest::newRow("trailing blank") << "CT " << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestForm1Design::sectionIndex()
{
    QFETCH(QString, abbr);
    QFETCH(int, index);
    // sectionIndex takes a std::string_view, so the text goes through Latin-1 with its length
    // passed explicitly. The empty row passes length 0.
    const QByteArray text = abbr.toLatin1();
    QCOMPARE(logbook::sectionIndex(std::string_view(text.constData(), text.size())), index);
}

void TestForm1Design::everySectionInOneGroup()
{
    // Counts every abbreviation across both columns of all groups. The map size must equal
    // kSecCount, and each entry of kSections must be seen exactly once. Together these catch a
    // section missing, one listed twice, or an unknown name.
    QMap<QString, int> seen;
    for (const auto& g : logbook::kSectionGroups) {
        for (const char* a : g.left)
            ++seen[a];
        for (const char* a : g.right)
            ++seen[a];
    }
    QCOMPARE(seen.size(), logbook::kSecCount);
    for (const auto& s : logbook::kSections)
        QVERIFY2(seen.value(s.abbr) == 1, s.abbr);
}

void TestForm1Design::sectionLabelsInTheirBlocks_data()
{
    // Each section label lies straight under the label or heading before it
    // in its group's column: the group table read left column then right
    // column, top to bottom.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("rightColumn");
    QTest::addColumn<QString>("above");
    for (const auto& g : logbook::kSectionGroups) {
        for (int column = 0; column < 2; ++column) {
            const logbook::SectionColumn& col = column == 0 ? g.left : g.right;
            // The first label in a column sits under the group heading. Each later label sits
            // under the one listed before it. For example, the second abbreviation expects
            // "Label10_" plus the first one's index.
            QString above = g.name;
            for (const char* abbr : col) {
                // sectionIndex is 1-based, matching the "Label10_" numbering used by
                // textsFit_data.
                const int i = logbook::sectionIndex(abbr);
                // The abbreviation is the row tag. Tags stay distinct because
                // everySectionInOneGroup proves each section appears in exactly one place.
                QTest::newRow(abbr) << i << QString(g.name) << (column == 1) << above;
                above = arrayName("Label10", i);
            }
        }
    }
}

void TestForm1Design::sectionLabelsInTheirBlocks()
{
    QFETCH(int, index);
    QFETCH(QString, heading);
    QFETCH(bool, rightColumn);
    QFETCH(QString, above);

    auto& d = form->design();
    const QRect cell = rectOf(*d.find(arrayName("Label10", index)));
    const QRect head = rectOf(*d.find(heading));
    // The cell must lie within the heading's horizontal span.
    QVERIFY(cell.left() >= head.left() && cell.right() <= head.right());
    // A right-column cell has its centre right of the heading's centre; a left-column cell has it
    // at or left of the centre.
    QCOMPARE(cell.center().x() > head.center().x(), rightColumn);
    QVERIFY(cell.top() > head.bottom());
    // The nearest grid control straight above must be the one the group table puts before it.
    QCOMPARE(gridNeighbour(d, arrayName("Label10", index)), above);
}

void TestForm1Design::westCentralFloridaAmongCallArea4()
{
    // Entry 80 of the table, shown between South Florida and Tennessee.
    auto& d = form->design();
    // Index 80 is out of sequence in the section table, so its place in the grid comes only from
    // the design. Sharing Label10_24's left edge puts it in that column, and the neighbour checks
    // put it directly between 24 and 25.
    QCOMPARE(d.find("Label10_80")->left(), d.find("Label10_24")->left());
    QCOMPARE(gridNeighbour(d, "Label10_80"), QString("Label10_24"));
    QCOMPARE(gridNeighbour(d, "Label10_80", true), QString("Label10_25"));
    // Label10_24 starts strictly right of the lblSecFour heading's left edge.
    QVERIFY(d.find("Label10_24")->left() > d.find("lblSecFour")->left());
}

void TestForm1Design::gridInsideFrameAndNoLineCrossesACell()
{
    auto& d = form->design();
    // Line1 and Line2 give the frame's top and bottom y, and Line3 and Line5 its left and right x.
    const double top = d.find("Line1")->y1(), bottom = d.find("Line2")->y1();
    const double left = d.find("Line3")->x1(), right = d.find("Line5")->x1();
    // Line1 must be horizontal and Line3 vertical. Line2 and Line5 are read only at their first
    // point.
    QCOMPARE(d.find("Line1")->y2(), top);
    QCOMPARE(d.find("Line3")->x2(), left);
    for (const platform::Control& c : d.controls()) {
        if (isGridControl(c)) {
            // The comparisons are strict and use the controls' design units. A cell touching a
            // frame line fails.
            QVERIFY2(c.left() > left && c.left() + c.width() < right, qPrintable(c.name()));
            QVERIFY2(c.top() > top && c.top() + c.height() < bottom, qPrintable(c.name()));
        }
        // Spot-area lines are parked outside the grid and are skipped. The frame lines themselves
        // still go through the checks below.
        if (c.kind() != ControlKind::Line || isSpotArea(c.name()))
            continue;
        // Every line stays on the frame.
        for (double x : {c.x1(), c.x2()})
            QVERIFY(x >= left && x <= right);
        // The bounds are inclusive, so the frame lines, which sit on them, pass.
        for (double y : {c.y1(), c.y2()})
            QVERIFY(y >= top && y <= bottom);
        const QRect lineRect = c.widget()->geometry(); // the line's own pixels
        for (const platform::Control& cell : d.controls()) {
            // Each line's widget rectangle, the frame's own lines included, must miss every grid
            // cell's rectangle.
            if (isGridControl(cell))
                QVERIFY2(
                    !lineRect.intersects(rectOf(cell)), qPrintable(c.name() + " crosses " + cell.name()));
        }
    }
}

// ---- menus -------------------------------------------------------------------

void TestForm1Design::menuItems_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checkable");
    // enabled defaults to true and checkable to false. An entry names them only to differ, as in
    // {"mnuOpen", "&Open", false} for a disabled item.
    struct Item {
        const char* name;
        const char* caption;
        bool enabled = true;
        bool checkable = false;
    };
    const Item items[] = {
        {"mnuFile", "&File"},
        {"mnuNew", "&New"},
        {"mnuArchive", "Archive Current &Log"},
        {"mnuRestore", "&Restore from Archive or Backup"},
        {"mnuOpen", "&Open", false},
        {"mnuprintrec", "&Print", false},
        {"mnuWriteSumm", "&Write Cabrillo File"},
        {"mnuExport", "&Export For Dravik Import", false},
        {"expADIF", "Export &ADIF Format"},
        {"mnuCopyListtoClipboard", "&Copy Listed Items to Clipboard"},
        {"mnuExit", "E&xit"},
        {"mnuTab", "&TabOrder"},
        {"numopt", "Begin in # Field", true, true},
        {"callopt", "Begin in Call Field", true, true},
        {"mnuCallTwice", "Begin in Call Field and pass through Call again", true, true},
        {"mnuOptions", "&Options"},
        {"mnuTransmit", "&Transmit"},
        {"mnuCW", "&CW"},
        {"mnuPhone", "&Voice"},
        {"mnuAppearance", "&Appearance"},
        {"mnuColors", "&Colors"},
        {"mnuFormSize", "&Form Size"},
        {"mnuTaskbar", "&Taskbar", true, true},
        {"mnuRigInterface", "&Rig Interface"},
        {"mnuDXSpottingMain", "&DX Spotting"},
        {"mnuDXSpotting", "&Configure"},
        {"mnuViewSpectrumMap", "&View Spectrum Map"},
        {"mnuDXSpotsColor", "Color &Needed DX Spots Green", true, true},
        {"mnuAudioAlert", "&Audio Alert of Needed Spots", true, true},
        {"mnuBlind", "&Voice Navigation"},
        {"mnuPostContest", "&Post Contest Mode", true, true},
        {"mnuSetup", "&Setup"},
        {"mnuBand", "&Band"},
        {"mnu160", "160", true, true},
        {"mnu80", "  80", true, true},
        {"mnu40", "  40", true, true},
        {"mnu20", "  20", true, true},
        {"mnu15", "  15", true, true},
        {"mnu10", "  10", true, true},
        {"mnuStats", "Statistics"},
        {"mnuPrivileges", "&Privileges"},
        {"mnuGraph", "&Graph"},
        {"mnuMap", "&Map"},
        {"mnuHelp", "&Help"},
    };
    // The object name is the row tag. menuItems reads it back through currentDataTag() to find the
    // action.
    for (const Item& i : items)
        QTest::newRow(i.name) << i.caption << i.enabled << i.checkable;
}

void TestForm1Design::menuItems()
{
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(bool, checkable);
    // menuItem looks up the action by object name. A missing name gives null, which the next check
    // reports.
    QAction* a = form->menuItem(QTest::currentDataTag());
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->isEnabled(), enabled);
    QCOMPARE(a->isCheckable(), checkable);
    // At design every item is unticked and has no keyboard shortcut, the checkable ones included.
    QVERIFY(!a->isChecked());
    QVERIFY(a->shortcut().isEmpty());
}

void TestForm1Design::menuOrder_data()
{
    // Each menu's items in display order; "-" is a separator line.
    QTest::addColumn<QStringList>("items");
    // The tag "bar" means the menu bar. Every other tag is the object name of a QMenu. The lists
    // are compared whole, so an item added, dropped or moved fails.
    QTest::newRow("bar") << QStringList {
        "mnuFile", "mnuTab", "mnuOptions", "mnuSetup", "mnuBand", "mnuGraph", "mnuMap", "mnuHelp"};
    QTest::newRow("mnuFile") << QStringList {"mnuNew", "-", "mnuArchive", "-", "mnuRestore", "-", "mnuOpen",
        "mnuprintrec", "mnuWriteSumm", "-", "mnuExport", "expADIF", "-", "mnuCopyListtoClipboard", "-",
        "mnuExit"};
    QTest::newRow("mnuTab") << QStringList {"numopt", "callopt", "mnuCallTwice"};
    QTest::newRow("mnuOptions") << QStringList {"mnuTransmit", "-", "mnuAppearance", "-", "mnuRigInterface",
        "-", "mnuDXSpottingMain", "-", "mnuBlind", "-", "mnuPostContest"};
    QTest::newRow("mnuTransmit") << QStringList {"mnuCW", "mnuPhone"};
    QTest::newRow("mnuAppearance") << QStringList {"mnuColors", "mnuFormSize", "mnuTaskbar"};
    QTest::newRow("mnuDXSpottingMain")
        << QStringList {"mnuDXSpotting", "mnuViewSpectrumMap", "mnuDXSpotsColor", "mnuAudioAlert"};
    QTest::newRow("mnuBand") << QStringList {
        "mnu160", "mnu80", "mnu40", "mnu20", "mnu15", "mnu10", "-", "mnuStats", "-", "mnuPrivileges"};
}

void TestForm1Design::menuOrder()
{
    QFETCH(QStringList, items);
    const QString tag = QTest::currentDataTag();
    // The menu bar is cast to QWidget so both branches have one type. findChild gives null for an
    // unknown name.
    QWidget* menu = tag == "bar" ? static_cast<QWidget*>(form->menuBar()) : form->findChild<QMenu*>(tag);
    QVERIFY(menu);
    QStringList shown;
    for (QAction* a : menu->actions())
        shown << (a->isSeparator() ? QString("-") : a->objectName());
    QCOMPARE(shown, items);
}

// ---- layout ------------------------------------------------------------------

void TestForm1Design::layoutFitsWithoutOverlap()
{
    // Every control the operator may see, shown at design or later, has its
    // own place inside the client area at 640 x 480, and leaves room above it
    // for a title bar: the design's lowest edge stays within 6700 twips.
    form->show();
    // Geometry is read only after the window is exposed, once the window system has settled its
    // frame.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // 640 x 480 is the window's outer size, its frame included.
    QCOMPARE(form->frameGeometry().size(), QSize(640, 480));
    const QRect client = form->surface()->rect();

    QList<const platform::Control*> placed;
    for (const platform::Control& c : form->design().controls()) {
        // Skipped are controls without a widget, lines (drawn over other controls) and the parked
        // spot area.
        if (!c.widget() || c.kind() == ControlKind::Line || isSpotArea(c.name()))
            continue;
        QVERIFY2(client.contains(rectOf(c)), qPrintable(c.name()));
        // At 15 twips to a pixel, 480 pixels make 7200 twips. A lowest edge within 6700 leaves 500
        // twips, about 33 pixels, for the title bar.
        QVERIFY2(c.top() + c.height() <= 6700, qPrintable(c.name()));
        // Each control is tested against every one placed before it, so each pair is checked once.
        // QRect::intersects is false for rectangles that only touch.
        for (const platform::Control* other : placed) {
            QVERIFY2(
                !rectOf(c).intersects(rectOf(*other)), qPrintable(c.name() + " overlaps " + other->name()));
        }
        placed.append(&c);
    }
}

void TestForm1Design::textsFit_data()
{
    // Captions at design, and the longest texts the program puts in later.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    for (const platform::ControlSpec& s : mainwin::form1DesignTable()) {
        // Only labels and command buttons draw their caption as text. Empty captions and the
        // parked spot area are left out.
        const bool showsCaption = s.kind == ControlKind::Label || s.kind == ControlKind::CommandButton;
        if (showsCaption && !s.caption.isEmpty() && !isSpotArea(s.objectName()))
            QTest::newRow(qPrintable(s.objectName() + " design")) << s.objectName() << s.caption;
    }
    // Label i shows the abbreviation at kSections[i - 1]. For example, Label10_1 shows "CT".
    for (int i = 1; i <= logbook::kSecCount; ++i) {
        const char* abbr = logbook::kSections[i - 1].abbr;
        QTest::newRow(abbr) << arrayName("Label10", i) << abbr;
    }
    // Each pair names a control and a text it is given later. The row tag joins both, so two texts
    // for one control would stay distinct rows.
    const char* later[][2] = {
        {"cmdList", "All"},
        {"cmdDup", "Off"},
        {"cmdLogOn", "&Log \"Time Off\""},
        {"lblNumCurCon", "11000"},
        {"Label2", "WB2XYZ/KH6"},
        {"Label16", "PM"},
        {"lblCurTime", "12:59:59"},
        {"lblutctime", "23:59:59"},
        {"lblttrack", "48:00:00"},
        {"lblTotScore", "166000"},
        {"txtNum", "99999"},
        {"txtPre", "M"},
        {"txtCall", "WWWWWWWWWWWW"},
        {"txtCK", "99"},
        {"txtSec", "WWWW"},
        {"txtPostConTime", "23:59"},
        {"txtPostConDate", "2024/11/04"},
    };
    for (auto& l : later)
        QTest::newRow(qPrintable(QString(l[0]) + ' ' + l[1])) << QString(l[0]) << QString(l[1]);
}

void TestForm1Design::textsFit()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QWidget* w = form->design().widget(name);
    QVERIFY(w);
    QString shown = text;
    // An '&' marks a mnemonic and is not drawn. For example, "&Log \"Time Off\"" is measured as
    // Log "Time Off".
    shown.remove('&');
    const int needed = w->fontMetrics().horizontalAdvance(shown);
    // Room left by the frame and the text margins of buttons and text boxes.
    int room = w->contentsRect().width();
    // Labels get their whole contents width. Push buttons lose 12 pixels and line edits 8.
    if (qobject_cast<QPushButton*>(w))
        room -= 12;
    else if (qobject_cast<QLineEdit*>(w))
        room -= 8;
    QVERIFY2(needed <= room, qPrintable(QString("%1 needs %2 px, has %3").arg(name).arg(needed).arg(room)));
    // One line of text in the widget's font must also fit its height.
    QVERIFY(w->fontMetrics().height() <= w->height());
}

void TestForm1Design::listColumnsHoldTheirTexts_data()
{
    // The widest texts the recent-contacts list shows, each in its column at
    // its given width.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // Columns 0 to 9 are, in order: Rec#, Ns, Nr, P, Call, Ck, Sec, Date, Time, Bnd. Column 4
    // takes two calls, one with a portable suffix and one with a prefix.
    QTest::newRow("Rec# 11000") << 0 << "11000";
    QTest::newRow("Ns 11000") << 1 << "11000";
    QTest::newRow("Nr 99999") << 2 << "99999";
    QTest::newRow("P M") << 3 << "M";
    QTest::newRow("Call with a portable district") << 4 << "WB2XYZ/4";
    QTest::newRow("Call with a prefix") << 4 << "KH6/W1ABC";
    QTest::newRow("Ck 99") << 5 << "99";
    QTest::newRow("Sec WMA") << 6 << "WMA";
    QTest::newRow("Date 11/02") << 7 << "11/02";
    QTest::newRow("Time 23:59") << 8 << "23:59";
    QTest::newRow("Bnd 160") << 9 << "160";
    // Every column's own heading must fit its width too.
    for (int i = 0; i < int(logbook::contactListColumns().size()); ++i)
        QTest::newRow(qPrintable(QString("heading ") + logbook::contactListColumns()[size_t(i)].header))
            << i << QString(logbook::contactListColumns()[size_t(i)].header);
}

void TestForm1Design::listColumnsHoldTheirTexts()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QWidget* list = form->design().widget("ListView1");
    QVERIFY(list);
    // The column's design width in twips, converted to pixels below.
    const double twips = logbook::contactListColumns()[size_t(column)].designWidth;
    // A list cell keeps a margin of the focus frame and one pixel each side.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    // The margin is taken off both sides. For example, a focus-frame margin of 2 gives 3 pixels a
    // side, so the room is the column's pixels minus 6.
    const int room = platform::twipsToPixels(twips) - 2 * margin;
    const int needed = list->fontMetrics().horizontalAdvance(text);
    QVERIFY2(needed <= room, qPrintable(QString("%1 needs %2 px, has %3").arg(text).arg(needed).arg(room)));
}

QTEST_MAIN(TestForm1Design)
#include "tst_form1_design.moc"
