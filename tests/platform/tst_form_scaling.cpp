// The window rules for dialogs, run on a fixture dialog that holds one
// control of every kind, on fixed screens.

#include "platform/form_scaling.h"
#include "support/fakes.h"

#include <QDialog>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

using namespace platform;

namespace {

// The dialog's own design font, which differs from each control's own size so the window's font
// and the controls' fonts can be told apart after scaling: the window's is expected at 8.25 times
// the height factor, or unchanged when filled.
constexpr double kWindowFont = 8.25;

// Every kind in the window's order; the fifth control is the combo box.
std::vector<ControlSpec> fixtureTable()
{
    // Index order is significant: the design snapshots, verifyScaled and verifyDesign all pair
    // controls by position, and failure tests count on the combo box sitting at index 4 so that
    // four controls come before it and the rest after.
    std::vector<ControlSpec> t;
    t.push_back(listBox("List1").at(120, 120, 1800, 1200).font(9.75));
    t.push_back(button("Command1", "OK").at(2040, 120, 1200, 375).font(8.25, true));
    t.push_back(textBox("Text1").at(2040, 600, 1800, 315).font(9.75));
    t.push_back(label("Label1", "Name").at(120, 1440, 1200, 255).font(12));
    t.push_back(comboBox("Combo1").at(1440, 1440, 1800, 315).font(9.75));
    t.push_back(image("Image1").at(3360, 1440, 960, 960));
    t.push_back(checkBox("Check1", "Tick").at(120, 1800, 1800, 255).font(9.75));
    t.push_back(optionButton("Option1", "Pick").at(120, 2100, 1800, 255).font(9.75));
    t.push_back(frame("Frame1", "Group").at(120, 2520, 2400, 1200).font(9.75));
    t.push_back(listView("ListView1").at(2640, 2520, 3000, 1200).font(9.75));
    // A line takes its two end points instead of a rectangle, so only its x1, y1, x2, y2 are
    // checked, with x scaled by the width factor and y by the height factor.
    t.push_back(line("Line1", 120, 3840, 5640, 4200));
    t.push_back(timer("Timer1"));
    t.push_back(pictureBox("Picture1").at(4440, 120, 1200, 900).font(9.75));
    // Built as a label and then given the Other kind, so it has an object but is expected to be
    // left untouched by every rule.
    auto component = label("CommonDialog1");
    component.kind = ControlKind::Other;
    t.push_back(component);
    return t;
}

// What one control looked like before a rule ran.
struct Snapshot {
    // The x1..y2 fields matter only for the line; columns stays empty for controls without
    // columns, and family stays empty when the control has no widget.
    double left, top, width, height, font, x1, y1, x2, y2;
    QList<double> columns;
    QString family;
};

Snapshot snap(const Control& c)
{
    // The two trailing braces leave columns and family empty until the loop and the widget check
    // below fill them.
    Snapshot s {
        c.left(), c.top(), c.width(), c.height(), c.fontSize(), c.x1(), c.y1(), c.x2(), c.y2(), {}, {}};
    for (int i = 0; i < c.columnCount(); ++i)
        s.columns << c.columnWidth(i);
    if (c.widget())
        s.family = c.widget()->font().family();
    return s;
}

bool near(double a, double b)
{
    // Relative tolerance with a floor of 1: for b = 9600 the allowed gap is 9.6e-6 twips, while
    // values below 1 are compared against an absolute 1e-9.
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

class Fixture : public QDialog {
public:
    explicit Fixture(double fontOfCombo = 9.75)
    {
        setObjectName("frmFixture");
        auto table = fixtureTable();
        // Lets a row swap the combo box's font, for instance to 2000 points, before the form is
        // built so the design snapshot records it.
        table[4].fontSize = fontOfCombo;
        form.build(this, table, kWindowFont);
        // Design window of 6000 x 4500 twips; every expected window size in the tests is this
        // times a factor.
        form.window().setRect(1800, 1350, 6000, 4500);
        // The column widths are set only after the view has its two-column model, and the
        // snapshots are taken last, so the design state includes the widths 920 and 1400.
        auto* model = new QStandardItemModel(0, 2, this);
        model->setHorizontalHeaderLabels({"Call", "Section"});
        auto* view = form.get<QTreeView>("ListView1");
        view->setModel(model);
        form.find("ListView1")->setColumnWidth(0, 920);
        form.find("ListView1")->setColumnWidth(1, 1400);
        for (const Control& c : form.controls())
            design.push_back(snap(c));
    }
    DesignedForm form;
    std::vector<Snapshot> design;
};

} // namespace

class TestFormScaling : public QObject {
    Q_OBJECT
private slots:
    void resizeToScreen_data();
    void resizeToScreen();
    void failureStopsAtTheControl_data();
    void failureStopsAtTheControl();
    void resizeControls_data();
    void resizeControls();
    void workAreaRules_data();
    void workAreaRules();
    void sizedAndPlacedOnTheScreenItIsShownOn_data();
    void sizedAndPlacedOnTheScreenItIsShownOn();

private:
    // Checks the first `upTo` controls against their design times the factors.
    static void verifyScaled(Fixture& f, double wf, double hf, double ff, size_t upTo);
    static void verifyDesign(Fixture& f, size_t from);
};

// Lines, timers, Other and picture boxes are handled as their own cases; all other kinds scale
// left and width by wf, top by hf, height by hf except the combo box, which keeps its height, and
// font by ff except images.
void TestFormScaling::verifyScaled(Fixture& f, double wf, double hf, double ff, size_t upTo)
{
    for (size_t i = 0; i < upTo; ++i) {
        const Control& c = f.form.controls()[i];
        const Snapshot& d = f.design[i];
        const QByteArray where = c.name().toLatin1();
        switch (c.kind()) {
        case ControlKind::Line:
            QVERIFY2(near(c.x1(), d.x1 * wf) && near(c.x2(), d.x2 * wf), where);
            QVERIFY2(near(c.y1(), d.y1 * hf) && near(c.y2(), d.y2 * hf), where);
            break;
        case ControlKind::Timer:
        case ControlKind::Other:
        case ControlKind::PictureBox:
            QVERIFY2(c.object(), where);
            QVERIFY2(near(c.left(), d.left) && near(c.top(), d.top) && near(c.width(), d.width)
                    && near(c.height(), d.height) && near(c.fontSize(), d.font),
                where);
            break;
        default: {
            QVERIFY2(near(c.left(), d.left * wf), where);
            QVERIFY2(near(c.width(), d.width * wf), where);
            QVERIFY2(near(c.top(), d.top * hf), where);
            const bool kept = c.kind() == ControlKind::ComboBox;
            QVERIFY2(near(c.height(), kept ? d.height : d.height * hf), where);
            QVERIFY2(near(c.fontSize(), c.kind() == ControlKind::Image ? d.font : d.font * ff), where);
            for (int col = 0; col < d.columns.size(); ++col)
                QVERIFY2(near(c.columnWidth(col), d.columns[col] * wf), where);
        }
        }
    }
}

// Exact equality rather than near, from index `from` on, shows these controls were never written
// to at all.
void TestFormScaling::verifyDesign(Fixture& f, size_t from)
{
    for (size_t i = from; i < f.form.controls().size(); ++i) {
        const Control& c = f.form.controls()[i];
        const Snapshot s = snap(c);
        const Snapshot& d = f.design[i];
        QVERIFY2(s.left == d.left && s.top == d.top && s.width == d.width && s.height == d.height
                && s.font == d.font && s.x1 == d.x1 && s.y2 == d.y2 && s.columns == d.columns,
            c.name().toLatin1());
    }
}

void TestFormScaling::resizeToScreen_data()
{
    QTest::addColumn<double>("screenWidth");
    QTest::addColumn<double>("screenHeight");
    QTest::addColumn<double>("wf");
    QTest::addColumn<double>("hf");
    QTest::addColumn<double>("ff");
    // The design screen is 9600 x 7200 twips, so each factor is the screen side over that:
    // 28800/9600 = 3 across and 16200/7200 = 2.25 down, and the font factor is the smaller of the
    // two.
    QTest::newRow("design screen: all factors 1") << 9600.0 << 7200.0 << 1.0 << 1.0 << 1.0;
    QTest::newRow("1024 x 768: all 1.6") << 15360.0 << 11520.0 << 1.6 << 1.6 << 1.6;
    QTest::newRow("1920 x 1080: wide, fonts by the height") << 28800.0 << 16200.0 << 3.0 << 2.25 << 2.25;
    // 19200/9600 = 2 across and 15360/7200 ≈ 2.133 down, so here the width gives the smaller
    // factor and sets the fonts.
    QTest::newRow("1280 x 1024: tall, fonts by the width")
        << 19200.0 << 15360.0 << 2.0 << 15360.0 / 7200 << 2.0;
}

void TestFormScaling::resizeToScreen()
{
    QFETCH(double, screenWidth);
    QFETCH(double, screenHeight);
    QFETCH(double, wf);
    QFETCH(double, hf);
    QFETCH(double, ff);
    testing::FakeScreen screen(screenWidth, screenHeight);
    testing::FakePrompts prompts;
    Fixture f;

    ResizeToScreen(f.form);

    const FormGeometry& w = f.form.window();
    QVERIFY(near(w.width(), 6000 * wf));
    QVERIFY(near(w.height(), 4500 * hf));
    // Centred across, and lifted 170 twips above centre down: at 1024 x 768 the window is 9600 x
    // 7200, left (15360 - 9600)/2 = 2880, top (11520 - 7200)/2 - 170 = 1990.
    QVERIFY(near(w.left(), (screenWidth - 6000 * wf) / 2));
    QVERIFY(near(w.top(), (screenHeight - 4500 * hf) / 2 - 170));
    // The window's own font follows the height factor, the controls' the smaller one.
    QVERIFY(near(w.fontSize(), kWindowFont * hf));
    QVERIFY(near(f.font().pointSizeF(), kWindowFont * hf));
    verifyScaled(f, wf, hf, ff, f.form.controls().size());

    // The widgets show the twips.
    const Control& text = *f.form.find("Text1");
    // The pixel width is the difference of the two converted edges, not the converted width, so
    // adjacent rounding stays consistent with the left edge.
    QCOMPARE(text.widget()->geometry(),
        QRect(twipsToPixels(text.left()), twipsToPixels(text.top()),
            twipsToPixels(text.left() + text.width()) - twipsToPixels(text.left()),
            twipsToPixels(text.top() + text.height()) - twipsToPixels(text.top())));
    QCOMPARE(f.width(), twipsToPixels(w.left() + w.width()) - twipsToPixels(w.left()));
    QCOMPARE(text.widget()->font().pointSizeF(), 9.75 * ff);
    QVERIFY(prompts.records.isEmpty());
}

void TestFormScaling::failureStopsAtTheControl_data()
{
    QTest::addColumn<bool>("widgetGone");
    QTest::addColumn<double>("comboFont");
    QTest::addColumn<bool>("fifthMoved");
    // An unloaded control refuses its first property; a font beyond any
    // screen is refused after the control has been moved and sized.
    QTest::newRow("fifth control unloaded") << true << 9.75 << false;
    // The second row reaches the fifth control's font after its move and resize, so its left and
    // width are scaled while its font stays at 2000; the first row fails before any property is
    // touched.
    QTest::newRow("fifth control's font refused") << false << 2000.0 << true;
}

void TestFormScaling::failureStopsAtTheControl()
{
    QFETCH(bool, widgetGone);
    QFETCH(double, comboFont);
    QFETCH(bool, fifthMoved);
    testing::FakeScreen screen(15360, 11520);
    testing::FakePrompts prompts;
    Fixture f(comboFont);
    if (widgetGone)
        delete f.form.find("Combo1")->widget();

    ResizeToScreen(f.form);

    // Exactly one OK prompt names the failing control, the first four are scaled, and from index 5
    // on nothing is touched, so processing stops at the failure rather than skipping it.
    QCOMPARE(prompts.records.size(), 1);
    QCOMPARE(prompts.records[0].title, QString("Form Resize Error"));
    QCOMPARE(prompts.records[0].buttons, MsgButtons::OK);
    QVERIFY(prompts.records[0].text.contains("Combo1"));
    QVERIFY(near(f.form.window().width(), 6000 * 1.6));
    verifyScaled(f, 1.6, 1.6, 1.6, 4);
    const Control& combo = f.form.controls()[4];
    QCOMPARE(combo.left(), fifthMoved ? 1440 * 1.6 : 1440.0);
    QCOMPARE(combo.width(), fifthMoved ? 1800 * 1.6 : 1800.0);
    // The height is 315 in both rows because a combo box keeps its height even when scaling
    // succeeds.
    QCOMPARE(combo.height(), 315.0);
    QCOMPARE(combo.fontSize(), comboFont);
    verifyDesign(f, 5);

    // The load goes on: the window comes up.
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
}

void TestFormScaling::resizeControls_data()
{
    QTest::addColumn<QSizeF>("newSize");
    QTest::addColumn<QSizeF>("oldSize");
    QTest::addColumn<int>("fill");
    QTest::addColumn<double>("fontWeight");
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QSizeF>("windowSize");
    QTest::addColumn<double>("ff");
    QTest::addColumn<QString>("error");

    // The keyer window's call: the screen as the new size, the design screen as the old.
    QTest::newRow("1920 x 1080 with Arial") << QSizeF(28800, 16200) << QSizeF(9600, 7200) << 0 << 1.0
                                            << "Arial" << QSizeF(18000, 10125) << 2.25 << QString();
    // With fill set, the window takes the new size exactly, 7200 x 5400 being 1.2 times the design
    // in both directions, and the old size of 1 x 1 plays no part in the expected numbers.
    QTest::newRow("fill gives exactly the new size") << QSizeF(7200, 5400) << QSizeF(1, 1) << 1 << 1.0
                                                     << QString() << QSizeF(7200, 5400) << 1.2 << QString();
    // The window outgrows its old inner area: fonts grow half as much.
    QTest::newRow("damped fonts") << QSizeF(19200, 14400) << QSizeF(9600, 7200) << 0 << 0.5 << QString()
                                  << QSizeF(12000, 9000) << 1.5 << QString();
    // A zero old width yields one prompt with the text shown and leaves both the window at 6000 x
    // 4500 and every control at its design.
    QTest::newRow("old width of zero") << QSizeF(19200, 14400) << QSizeF(0, 7200) << 0 << 1.0 << QString()
                                       << QSizeF(6000, 4500) << 1.0 << "Division by zero.";
}

void TestFormScaling::resizeControls()
{
    QFETCH(QSizeF, newSize);
    QFETCH(QSizeF, oldSize);
    QFETCH(int, fill);
    QFETCH(double, fontWeight);
    QFETCH(QString, fontName);
    QFETCH(QSizeF, windowSize);
    QFETCH(double, ff);
    QFETCH(QString, error);
    testing::FakePrompts prompts;
    Fixture f;
    // Families are taken before the call, since afterward they may have changed to fontName.
    const QString designFamily = f.design[0].family;
    const QString windowFamily = f.font().family();

    ResizeControls(f.form, float(newSize.width()), float(newSize.height()), float(oldSize.width()),
        float(oldSize.height()), uint8_t(fill), float(fontWeight), fontName);

    const FormGeometry& w = f.form.window();
    QVERIFY(near(w.width(), windowSize.width()));
    QVERIFY(near(w.height(), windowSize.height()));
    if (!error.isEmpty()) {
        QCOMPARE(prompts.messageTexts(), QStringList {error});
        QCOMPARE(prompts.records[0].title, QString("Form Resize Error"));
        verifyDesign(f, 0);
        return;
    }
    QVERIFY(prompts.records.isEmpty());
    // Centred, with no lift.
    QVERIFY(near(w.left(), (newSize.width() - w.width()) / 2));
    QVERIFY(near(w.top(), (newSize.height() - w.height()) / 2));
    QVERIFY(near(w.fontSize(), kWindowFont * ff));
    // A dialog's inner area is its outer size here, so the controls follow
    // the window's growth.
    verifyScaled(f, windowSize.width() / 6000, windowSize.height() / 4500, ff, f.form.controls().size());
    const QString expectedFamily = fontName.isEmpty() ? designFamily : fontName;
    QCOMPARE(f.form.widget("Text1")->font().family(), expectedFamily);
    QCOMPARE(f.font().family(), fontName.isEmpty() ? windowFamily : fontName);
    // Images and the controls left alone keep their font's name.
    QCOMPARE(f.form.widget("Picture1")->font().family(), designFamily);
}

void TestFormScaling::workAreaRules_data()
{
    QTest::addColumn<QSizeF>("screenSize");
    QTest::addColumn<QSizeF>("workArea");
    QTest::addColumn<double>("ff");
    QTest::addColumn<bool>("fill"); // covers the work area from its corner
    // Across the rows, the expected work-area font factor is 1.25 on a 12000-twip-wide work area
    // and 1.5 on the wider ones.
    QTest::newRow("1920 x 1080, fonts held at 1.5")
        << QSizeF(28800, 16200) << QSizeF(28800, 15600) << 1.5 << false;
    QTest::newRow("800 x 600, fonts by the width")
        << QSizeF(12000, 9000) << QSizeF(12000, 8550) << 1.25 << false;
    QTest::newRow("filled, 1024 x 768") << QSizeF(15360, 11520) << QSizeF(15360, 11070) << 1.5 << true;
    QTest::newRow("filled, 800 x 600") << QSizeF(12000, 9000) << QSizeF(12000, 8550) << 1.25 << true;
}

void TestFormScaling::workAreaRules()
{
    QFETCH(QSizeF, screenSize);
    QFETCH(QSizeF, workArea);
    QFETCH(double, ff);
    QFETCH(bool, fill);
    testing::FakeScreen screen(screenSize.width(), screenSize.height());
    screen.workArea = workArea;
    testing::FakePrompts prompts;
    Fixture f;
    // A control that is gone is passed over without a word.
    delete f.form.find("Check1")->widget();

    // Neither rule prompts about the deleted Check1: the check below expects no records and Check1
    // left at its design left and height.
    if (fill)
        FillWorkArea(f.form);
    else
        FitToWorkArea(f.form);

    const FormGeometry& w = f.form.window();
    // A fitted window keeps its design share of the design screen, 6000/9600 across and 4500/7200
    // down: on 800 x 600 that is 12000 * 0.625 = 7500 by 8550 * 0.625 = 5343.75, left (12000 -
    // 7500)/2 = 2250.
    const double width = fill ? workArea.width() : workArea.width() * 6000 / 9600;
    const double height = fill ? workArea.height() : workArea.height() * 4500 / 7200;
    QVERIFY(near(w.width(), width));
    QVERIFY(near(w.height(), height));
    QVERIFY(near(w.left(), (workArea.width() - width) / 2));
    QVERIFY(near(w.top(), (workArea.height() - height) / 2));
    // A filled window keeps its own font.
    QVERIFY(near(w.fontSize(), fill ? kWindowFont : kWindowFont * width / 9600));
    QCOMPARE(workAreaFontFactor(), ff);
    QVERIFY(prompts.records.isEmpty());

    const double wf = width / 6000, hf = height / 4500;
    for (size_t i = 0; i < f.form.controls().size(); ++i) {
        const Control& c = f.form.controls()[i];
        const Snapshot& d = f.design[i];
        const QByteArray where = c.name().toLatin1();
        if (c.kind() == ControlKind::Line) {
            // Only a line's far end point is checked under the work-area rules.
            QVERIFY2(near(c.x2(), d.x2 * wf) && near(c.y2(), d.y2 * hf), where);
        } else if (c.name() == "Check1" || !c.hasGeometry()) {
            QVERIFY2(near(c.left(), d.left) && near(c.height(), d.height), where);
        } else {
            // Every kind with a geometry, the combo box's height and the
            // picture box included; list columns stay.
            QVERIFY2(near(c.left(), d.left * wf) && near(c.width(), d.width * wf), where);
            QVERIFY2(near(c.top(), d.top * hf) && near(c.height(), d.height * hf), where);
            // Controls without a font of their own keep their design size; list column widths are
            // compared unscaled.
            QVERIFY2(near(c.fontSize(), c.hasFont() ? d.font * ff : d.font), where);
            for (int col = 0; col < d.columns.size(); ++col)
                QVERIFY2(near(c.columnWidth(col), d.columns[col]), where);
        }
    }
}

void TestFormScaling::sizedAndPlacedOnTheScreenItIsShownOn_data()
{
    QTest::addColumn<double>("designWidth"); // twips
    QTest::addColumn<int>("width"); // pixels
    QTest::addColumn<int>("left"); // pixels of the desktop
    // At 15 twips per pixel, the 1280 x 984 work area is 19200 x 14760 twips; 6000/9600 of its
    // width is 12000 twips = 800 px, centred at 1920 + (1280 - 800)/2.
    QTest::newRow("800 px, centred in the second screen's work area") << 6000.0 << 800 << 1920 + 240;
    // At the main screen's 28800 twips, 9000/9600 would give 1800 px, more than 1280; the second
    // screen's 19200 twips give 18000 = 1200 px, left 1920 + 40.
    QTest::newRow("wider than that work area at the main screen's scale: fitted to it")
        << 9000.0 << 1200 << 1920 + 40;
}

void TestFormScaling::sizedAndPlacedOnTheScreenItIsShownOn()
{
    QFETCH(double, designWidth);
    QFETCH(int, width);
    QFETCH(int, left);
    // A 1920 x 1080 main screen, and beside it on the right a 1280 x 1024
    // one with a 40 px panel at its foot, which the window is shown on.
    testing::FakeScreen screen(28800, 16200);
    screen.workArea = QSizeF(28800, 15600);
    screen.windowsWorkArea = QRect(1920, 0, 1280, 984);
    testing::FakePrompts prompts;
    Fixture f;
    f.form.window().setRect(1800, 1350, designWidth, 4500);

    FitToWorkArea(f.form);

    // Sized by the second screen's work area and centred in it, whole, its
    // controls at the size the fit gave them.
    QCOMPARE(f.width(), width);
    QCOMPARE(f.x(), left);
    // 14760 * 4500/7200 = 9225 twips = 615 px in both rows; the top is centred in 984 px, (984 -
    // 615)/2 = 184.5, hence the 1-pixel tolerance.
    QCOMPARE(f.height(), 615);
    QVERIFY2(std::abs(f.y() - (984 - 615) / 2) <= 1, qPrintable(QString::number(f.y())));
    QCOMPARE(f.form.window().fitAcross(), 1.0);
    QCOMPARE(f.form.window().fitDown(), 1.0);
}

// A full application object is used because these tests build, resize and show real dialogs.
QTEST_MAIN(TestFormScaling)
#include "tst_form_scaling.moc"
