// The main window on the real screen: filling it at load, the operator's
// reduced size, the fit to the whole screen or the work area, and the two
// Appearance menu commands.

#include "log/preferences_file.h"
#include "log/records.h"
#include "mainwin/colors_dialog.h"
#include "mainwin/form1.h"
#include "mainwin/help_page.h"
#include "start/folders.h"
#include "support/fakes.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace platform;

namespace {

// A relative tolerance of 1e-6 of b, but never less than an absolute 1e-6. For example, b = 19200
// accepts a within 0.0192, and b = 0 accepts |a| up to 1e-6.
bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b));
}

const ControlSpec* designOf(const QString& objectName)
{
    // The table is built once, on the first call. The returned pointer stays valid for the whole
    // run, and nullptr means the name is not in the design.
    static const std::vector<ControlSpec> table = mainwin::form1DesignTable();
    for (const ControlSpec& s : table) {
        if (s.objectName() == objectName)
            return &s;
    }
    return nullptr;
}

double designFontOf(const ControlSpec& s)
{
    // A fontSize of 0 or below means the control uses the form's design font.
    return s.fontSize > 0 ? s.fontSize : mainwin::kForm1DesignFont;
}

// The band map and spot list are placed by spotting when it opens.
bool isSpotArea(const QString& name)
{
    return name == "txtDX" || name == "lblDX" || name == "LineDX" || name.startsWith("lblDXSpot_")
        || name.startsWith("lblFreqSpot_");
}

bool scaledByMainWindowRules(ControlKind k)
{
    // Only list views, command buttons, text boxes and labels are scaled by the window's factors.
    // Every other kind except lines must keep its design values exactly.
    return k == ControlKind::ListView || k == ControlKind::CommandButton || k == ControlKind::TextBox
        || k == ControlKind::Label;
}

// Every control against its design: lengths times the width or height
// factor, fonts times the font factor, the kinds the main window leaves
// alone as designed.
void verifyEveryControl(mainwin::Form1& form, double wf, double hf, double ff)
{
    // Every built control must appear in the design table, or the QVERIFY stops the test.
    for (const Control& c : form.design().controls()) {
        const ControlSpec* d = designOf(c.name());
        QVERIFY(d);
        const QByteArray where = c.name().toLatin1();
        if (c.kind() == ControlKind::Line) {
            // Line endpoints scale with x by wf and y by hf. A line has no font to check.
            QVERIFY2(near(c.x1(), d->x1 * wf) && near(c.x2(), d->x2 * wf), where);
            QVERIFY2(near(c.y1(), d->y1 * hf) && near(c.y2(), d->y2 * hf), where);
        } else if (scaledByMainWindowRules(c.kind())) {
            QVERIFY2(near(c.left(), d->left * wf) && near(c.width(), d->width * wf), where);
            QVERIFY2(near(c.top(), d->top * hf) && near(c.height(), d->height * hf), where);
            QVERIFY2(near(c.fontSize(), designFontOf(*d) * ff), where);
        } else {
            QVERIFY2(
                c.left() == d->left && c.top() == d->top && c.width() == d->width && c.height() == d->height,
                where);
        }
    }
}

// Gives the spot list columns, as the spotting window does when it opens.
void giveSpotListColumns(mainwin::Form1& form, const QList<double>& widths)
{
    // The spot list is taken to be a QTreeView. The model is parented to its widget, so the model
    // goes away with it.
    Control* spots = form.design().find("txtDX");
    QVERIFY(spots);
    auto* model = new QStandardItemModel(0, int(widths.size()), spots->widget());
    qobject_cast<QTreeView*>(spots->widget())->setModel(model);
    // The widths are in the control's units. Setting them before a resize lets a test see how that
    // resize scales them, for example 1000 becoming 800 at 80%.
    for (int i = 0; i < widths.size(); ++i)
        spots->setColumnWidth(i, widths[i]);
}

} // namespace

class TestFormSize : public QObject {
    Q_OBJECT
private slots:
    // Each test runs with fresh records and its own empty folder.
    void init();
    void cleanup();
    void fillsTheScreenAtLoad_data();
    void fillsTheScreenAtLoad();
    void reducedSize();
    void reducedSizeThatFailsComesBackAtFullSize();
    void formSizeCommand_data();
    void formSizeCommand();
    void taskbarRefusedBelowFullSize();
    void taskbarSwitchesBetweenScreenAndWorkArea();
    void optionsThatCannotBeSavedAreReported();
    void helpAndColoursScaleCentredExactly_data();
    void helpAndColoursScaleCentredExactly();

private:
    // The preferences as the next start reads them.
    static logbook::Preferences savedPreferences();

    // The per-test folder. Deleting it in cleanup removes any "nspref.txt" the test wrote.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestFormSize::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // Records are reset before and after every test, so preferences changed by one test never
    // reach the next.
    logbook::resetRecords();
    // ProgDir, HOME and XDG_CONFIG_HOME all point into the temporary folder, so "nspref.txt" and
    // any other settings are written there and nowhere else.
    start::folders().ProgDir = dir->path();
    qputenv("HOME", dir->path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir->filePath("config").toLocal8Bit());
}

void TestFormSize::cleanup()
{
    logbook::resetRecords();
    dir.reset();
}

logbook::Preferences TestFormSize::savedPreferences()
{
    // Keeps the in-memory values, lets LoadPref read the file into preferences(), takes a copy,
    // and then puts the in-memory values back. The caller sees what is on disk without the test's
    // state changing.
    const logbook::Preferences now = logbook::preferences();
    logbook::LoadPref();
    const logbook::Preferences saved = logbook::preferences();
    logbook::preferences() = now;
    return saved;
}

void TestFormSize::fillsTheScreenAtLoad_data()
{
    QTest::addColumn<double>("screenWidth");
    QTest::addColumn<double>("screenHeight");
    // Sizes are in twips, at 15 to a pixel. For example, 1024 x 768 pixels is 15360 x 11520.
    QTest::newRow("1024 x 768") << 1024.0 * 15 << 768.0 * 15;
    QTest::newRow("1920 x 1080") << 1920.0 * 15 << 1080.0 * 15;
    QTest::newRow("1280 x 1024") << 1280.0 * 15 << 1024.0 * 15;
}

void TestFormSize::fillsTheScreenAtLoad()
{
    QFETCH(double, screenWidth);
    QFETCH(double, screenHeight);
    testing::FakeScreen screen(screenWidth, screenHeight);
    testing::FakePrompts prompts;
    mainwin::Form1 form;

    const FormGeometry& w = form.design().window();
    QCOMPARE(w.left(), 0.0);
    QCOMPARE(w.top(), 0.0);
    QCOMPARE(w.width(), screenWidth);
    QCOMPARE(w.height(), screenHeight);
    // The design is 9600 x 7200 twips, 640 x 480 pixels. For 1920 x 1080 this gives wf = 28800 /
    // 9600 = 3 and hf = 16200 / 7200 = 2.25.
    const double wf = screenWidth / 9600, hf = screenHeight / 7200;
    // The window's own font follows the width, the controls' the smaller factor.
    QVERIFY(near(w.fontSize(), mainwin::kForm1DesignFont * wf));
    QVERIFY(near(form.font().pointSizeF(), mainwin::kForm1DesignFont * wf));
    // Menus are not scaled.
    QCOMPARE(form.menuBar()->font().pointSizeF(), mainwin::kForm1DesignFont);

    const Control* call = form.design().find("txtCall");
    QVERIFY(call);
    const ControlSpec* d = designOf("txtCall");
    QVERIFY(near(call->left(), d->left * wf));
    QVERIFY(near(call->top(), d->top * hf));
    QVERIFY(near(call->width(), d->width * wf));
    QVERIFY(near(call->height(), d->height * hf));
    // At 1920 x 1080, txtCall's font is the design size times min(3, 2.25) = 2.25. It is checked
    // both as stored and on the widget.
    QVERIFY(near(call->fontSize(), designFontOf(*d) * std::min(wf, hf)));
    QVERIFY(near(call->widget()->font().pointSizeF(), designFontOf(*d) * std::min(wf, hf)));
    verifyEveryControl(form, wf, hf, std::min(wf, hf));
    // Loading shows no prompt on any of these screens.
    QVERIFY(prompts.records.isEmpty());

    // Shown, every control the operator may see has its own place inside
    // the client area under the menu bar.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The outer frame is the screen in pixels. For example, 28800 / 15 = 1920 wide.
    QCOMPARE(form.frameGeometry().size(), QSize(qRound(screenWidth / 15), qRound(screenHeight / 15)));
    const QRect client = form.surface()->rect();
    QList<QPair<QString, QRect>> placed;
    for (const Control& c : form.design().controls()) {
        if (!c.widget() || c.kind() == ControlKind::Line || isSpotArea(c.name()))
            continue;
        const QRect r = c.widget()->geometry();
        QVERIFY2(client.contains(r), qPrintable(c.name()));
        for (const auto& other : placed)
            QVERIFY2(!r.intersects(other.second), qPrintable(c.name() + " overlaps " + other.first));
        placed.append({c.name(), r});
    }
}

void TestFormSize::reducedSize()
{
    // Twice the design width: the width factor 2, the height factor 2.133.
    testing::FakeScreen screen(19200, 15360);
    testing::FakePrompts prompts;
    // FormSize is a percentage: 80 covers 0.8 of the screen, and the 0.2 left over splits into 0.1
    // on each side.
    logbook::preferences().FormSize = 80;
    mainwin::Form1 form;
    // The spot columns are given before ApplyFormSize, so only the reduction acts on them: 1000
    // becomes 800 and 2400 becomes 1920.
    giveSpotListColumns(form, {1000, 2400});

    form.ApplyFormSize();

    const FormGeometry& w = form.design().window();
    QVERIFY(near(w.width(), 0.8 * 19200));
    QVERIFY(near(w.height(), 0.8 * 15360));
    QVERIFY(near(w.left(), 0.1 * 19200));
    QVERIFY(near(w.top(), 0.1 * 15360));
    // The window font scales by wf times 0.8, that is 1.6. The controls scale by min(2, 2.133)
    // times 0.8, also 1.6.
    QVERIFY(near(w.fontSize(), mainwin::kForm1DesignFont * 2 * 0.8));
    QVERIFY(form.isVisible());
    verifyEveryControl(form, 2 * 0.8, 15360.0 / 7200 * 0.8, 2 * 0.8);

    const Control* list = form.design().find("ListView1");
    QVERIFY(list);
    auto* view = qobject_cast<QTreeView*>(list->widget());
    QCOMPARE(list->columnCount(), 10);
    const QStringList texts {"Rec#", "Ns", "Nr", "P", "Call", "Ck", "Sec", "Date", "Time", "Bnd"};
    // Design column widths in twips. They scale by wf times the reduction, so Call goes from 920
    // to 920 x 2 x 0.8 = 1472.
    const QList<double> design {520, 520, 520, 340, 920, 420, 620, 720, 720, 520};
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(view->model()->headerData(i, Qt::Horizontal).toString(), texts[i]);
        QVERIFY(near(list->columnWidth(i), design[i] * 2 * 0.8));
    }
    QVERIFY(near(list->columnWidth(4), 1472));

    const Control* spots = form.design().find("txtDX");
    QVERIFY(spots);
    QVERIFY(near(spots->columnWidth(0), 800));
    QVERIFY(near(spots->columnWidth(1), 1920));
    QVERIFY(prompts.records.isEmpty());
    // A size that takes effect is kept unchanged in memory.
    QCOMPARE(logbook::preferences().FormSize, 80.0f);
}

void TestFormSize::reducedSizeThatFailsComesBackAtFullSize()
{
    // A size of 0 from an edited preferences file: the window's font cannot
    // take it, so the reduction stops there and the next start is full size.
    testing::FakeScreen screen(15360, 11520);
    testing::FakePrompts prompts;
    logbook::preferences().FormSize = 0;
    mainwin::Form1 form;

    form.ApplyFormSize();

    // The size of 0 is replaced by 100, both in memory and in the file the next start reads.
    QCOMPARE(logbook::preferences().FormSize, 100.0f);
    QCOMPARE(savedPreferences().FormSize, 100.0f);
    QVERIFY(form.isVisible());
    QVERIFY(prompts.records.isEmpty());
    // The controls were not reached and keep their full-screen layout, so the
    // fit at the end of start-up brings the window back to the screen.
    verifyEveryControl(form, 1.6, 1.6, 1.6);
    // The fit puts the window back on the whole screen at the origin.
    form.FitMainWindow();
    const FormGeometry& w = form.design().window();
    QCOMPARE(w.width(), 15360.0);
    QCOMPARE(w.height(), 11520.0);
    QCOMPARE(w.left(), 0.0);
    QCOMPARE(w.top(), 0.0);
}

void TestFormSize::formSizeCommand_data()
{
    QTest::addColumn<float>("before");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<float>("after");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    const QString restart = "This program must be closed and restarted for this setting to take effect.";
    const QString restartTitle = "For this setting to take effect please restart this program.";
    const QString numeric = "Please enter only numeric values.";
    const QString numericTitle = "Numeric Values Required";
    // The rows show the accepted range. An answer over 100 is held at 100, one under 30 is raised
    // to 30, and fractions are kept. Text that is not a number, or an empty answer, leaves the
    // size alone and shows the numeric message instead.
    QTest::newRow("150 is held at 100") << 100.0f << "150" << 100.0f << restart << restartTitle;
    QTest::newRow("10 is raised to 30") << 100.0f << "10" << 30.0f << restart << restartTitle;
    QTest::newRow("a fraction stays") << 100.0f << "95.5" << 95.5f << restart << restartTitle;
    QTest::newRow("the current size offered") << 85.5f << "85.5" << 85.5f << restart << restartTitle;
    QTest::newRow("not a number") << 90.0f << "abc" << 90.0f << numeric << numericTitle;
    QTest::newRow("Cancel or an empty answer") << 90.0f << "" << 90.0f << numeric << numericTitle;
}

void TestFormSize::formSizeCommand()
{
    QFETCH(float, before);
    QFETCH(QString, answer);
    QFETCH(float, after);
    QFETCH(QString, message);
    QFETCH(QString, title);
    testing::FakeScreen screen(15360, 11520);
    testing::FakePrompts prompts;
    logbook::preferences().FormSize = before;
    mainwin::Form1 form;
    const double widthBefore = form.design().window().width();
    // The answer is queued before the trigger, so the fake input prompt returns it.
    prompts.inputAnswers << answer;

    QAction* item = form.menuItem("mnuFormSize");
    QVERIFY(item);
    item->trigger();

    // Exactly two prompts appear: the input first, then one message.
    QCOMPARE(prompts.records.size(), 2);
    const testing::PromptRecord& input = prompts.records[0];
    QCOMPARE(input.kind, testing::PromptRecord::Input);
    QCOMPARE(input.text,
        QString(
            "Enter the % of the screen you would like the form to cover.  Try between 90 and 100 for best "
            "results.  Values below 75 do not display well."));
    QCOMPARE(input.title, QString("Please enter screen percentage."));
    // The default text is the current size through QString::number. For example, 85.5 gives "85.5"
    // and 100 gives "100".
    QCOMPARE(input.defaultText, QString::number(before));
    QCOMPARE(prompts.records[1].text, message);
    QCOMPARE(prompts.records[1].title, title);
    QCOMPARE(logbook::preferences().FormSize, after);
    // A new size is saved at once; a refused answer writes nothing.
    const bool taken = title != "Numeric Values Required";
    QCOMPARE(QFile::exists(dir->filePath("nspref.txt")), taken);
    if (taken)
        QCOMPARE(savedPreferences().FormSize, after);
    // The new size waits for the next start.
    QCOMPARE(form.design().window().width(), widthBefore);
}

void TestFormSize::taskbarRefusedBelowFullSize()
{
    testing::FakeScreen screen(15360, 11520);
    testing::FakePrompts prompts;
    logbook::preferences().FormSize = 90;
    // The work area is 720 twips shorter than the screen, so a fit to it would change the height.
    screen.workArea = QSizeF(15360, 10800);
    logbook::preferences().TaskbarOption = 1;
    mainwin::Form1 form;
    // Below full size the fit only shows the stored option's tick.
    form.FitMainWindow();
    // 11520 is the whole screen's height, not the 10800 work area, so the stored option 1 resized
    // nothing.
    QCOMPARE(form.design().window().height(), 11520.0);
    const double widthBefore = form.design().window().width();

    QAction* item = form.menuItem("mnuTaskbar");
    QVERIFY(item);
    QVERIFY(item->isChecked());
    item->trigger();
    // The click does not move the tick off the stored option.
    QVERIFY(item->isChecked());

    // Only the refusal is shown, the stored option stays 1, and the window keeps its width.
    QCOMPARE(prompts.messageTexts(),
        QStringList {"The form size must be set to 100% to use the taskbar display option."});
    QCOMPARE(prompts.records[0].title, QString("Please set your form size to 100% to use this option."));
    QCOMPARE(logbook::preferences().TaskbarOption, uint8_t(1));
    QCOMPARE(form.design().window().width(), widthBefore);
}

void TestFormSize::taskbarSwitchesBetweenScreenAndWorkArea()
{
    // 1920 x 1080 pixels, so wf = 3 and hf = 2.25.
    testing::FakeScreen screen(28800, 16200);
    screen.workArea = QSizeF(27600, 15600); // a panel at the side and one at the foot
    testing::FakePrompts prompts;
    mainwin::Form1 form;
    form.FitMainWindow();
    // The spot columns are given after the fit, so the switch to the work area scales them: 2880 x
    // 27600 / 28800 = 2760.
    giveSpotListColumns(form, {2880, 1440});
    const FormGeometry& w = form.design().window();
    QCOMPARE(w.width(), 28800.0);
    QVERIFY(form.isVisible());
    QAction* item = form.menuItem("mnuTaskbar");
    QVERIFY(item);
    QVERIFY(!item->isChecked());

    item->trigger();

    QCOMPARE(logbook::preferences().TaskbarOption, uint8_t(1));
    QCOMPARE(savedPreferences().TaskbarOption, uint8_t(1));
    QCOMPARE(w.left(), 0.0);
    QCOMPARE(w.top(), 0.0);
    QCOMPARE(w.width(), 27600.0);
    QCOMPARE(w.height(), 15600.0);
    QVERIFY(form.isVisible());
    // The work area shrinks the width factor to 3 x 0.9583 = 2.875 and the height factor to 2.25 x
    // 0.963 = 2.1667. The font factor stays 2.25.
    const double wf = 27600.0 / 28800, hf = 15600.0 / 16200;
    // Lengths shrink in proportion; fonts stay at their full-screen size.
    verifyEveryControl(form, 3 * wf, 2.25 * hf, 2.25);
    const Control* spots = form.design().find("txtDX");
    QVERIFY(spots);
    QVERIFY(near(spots->columnWidth(0), 2880 * wf));
    QVERIFY(item->isChecked());

    // The second click goes back to the whole screen. Lengths return to factors 3 and 2.25, and
    // the spot column returns to 2880 within near()'s tolerance.
    item->trigger();

    QCOMPARE(logbook::preferences().TaskbarOption, uint8_t(0));
    QCOMPARE(savedPreferences().TaskbarOption, uint8_t(0));
    QCOMPARE(w.width(), 28800.0);
    QCOMPARE(w.height(), 16200.0);
    verifyEveryControl(form, 3, 2.25, 2.25);
    QVERIFY(near(spots->columnWidth(0), 2880));
    QVERIFY(!item->isChecked());
    // Neither switch shows a prompt while saving succeeds.
    QVERIFY(prompts.records.isEmpty());
}

void TestFormSize::optionsThatCannotBeSavedAreReported()
{
    // A folder in the way of "nspref.txt".
    QVERIFY(QDir(dir->path()).mkdir("nspref.txt"));
    testing::FakeScreen screen(15360, 11520);
    screen.workArea = QSizeF(15360, 10800);
    testing::FakePrompts prompts;
    mainwin::Form1 form;
    // The size dialog receives 95.
    prompts.inputAnswers << "95";

    form.menuItem("mnuTaskbar")->trigger();
    form.menuItem("mnuFormSize")->trigger();

    // The order matters. The taskbar failure comes first, then the restart notice for the new
    // size, and only after it the report that the size could not be saved.
    QCOMPARE(prompts.messageTexts(),
        (QStringList {"The taskbar option could not be saved in \"nspref.txt\".",
            "This program must be closed and restarted for this setting to take effect.",
            "The form size could not be saved in \"nspref.txt\"."}));
    QCOMPARE(prompts.records[0].title, QString("Unable to write file."));
    // Both hold for this run; the taskbar option at once.
    QCOMPARE(logbook::preferences().FormSize, 95.0f);
    QCOMPARE(logbook::preferences().TaskbarOption, uint8_t(1));
    // 10800 is the work area's height, so the taskbar option was applied to the window even though
    // it was not saved.
    QCOMPARE(form.design().window().height(), 10800.0);
}

void TestFormSize::helpAndColoursScaleCentredExactly_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSizeF>("design");
    QTest::addColumn<QString>("control");
    QTest::addColumn<double>("controlFont");
    // A wide screen: width factor 3, height factor 2.25.
    QTest::newRow("help page: its text by the smaller factor")
        << "Form5" << QSizeF(8400, 6480) << "Text1" << 9 * 2.25;
    QTest::newRow("colours: buttons and labels by the width")
        << "Form6" << QSizeF(6600, 3330) << "Label1" << 9.75 * 3;
}

void TestFormSize::helpAndColoursScaleCentredExactly()
{
    QFETCH(QString, window);
    QFETCH(QSizeF, design);
    QFETCH(QString, control);
    QFETCH(double, controlFont);
    testing::FakeScreen screen(28800, 16200);
    testing::FakePrompts prompts;
    // The unique_ptr owns whichever dialog is built and deletes it at the end of the test. form
    // points into that dialog's design and is not used after that.
    std::unique_ptr<QDialog> dialog;
    DesignedForm* form = nullptr;
    if (window == "Form5") {
        auto* page = new mainwin::Form5;
        form = &page->design();
        dialog.reset(page);
    } else {
        auto* colours = new mainwin::Form6;
        form = &colours->design();
        dialog.reset(colours);
    }

    const FormGeometry& w = form->window();
    QVERIFY(near(w.width(), design.width() * 3));
    QVERIFY(near(w.height(), design.height() * 2.25));
    // Centred on the screen. For Form5, width 8400 x 3 = 25200 gives left (28800 - 25200) / 2 =
    // 1800, and height 6480 x 2.25 = 14580 gives top 810.
    QVERIFY(near(w.left(), (28800 - w.width()) / 2));
    QVERIFY(near(w.top(), (16200 - w.height()) / 2));
    // Both dialogs' own font is 8.25 scaled by the width factor: 24.75.
    QVERIFY(near(w.fontSize(), 8.25 * 3));
    QVERIFY(near(form->find(control)->fontSize(), controlFont));
    // Still a dialog of fixed size, now the scaled one.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // Its inside has the scaled size; a frame goes around it.
    QCOMPARE(dialog->size(), QSize(qRound(w.width() / 15), qRound(w.height() / 15)));
    // Equal minimum and maximum sizes keep the dialog from being resized.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(prompts.records.isEmpty());
}

QTEST_MAIN(TestFormSize)
#include "tst_form_size.moc"
