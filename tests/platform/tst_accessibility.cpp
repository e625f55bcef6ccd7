// A blind operator reaches the windows through a screen reader, which
// chooses an option or ticks a box by the control's accessibility action,
// not by a mouse click. Each window's options and boxes must do then what
// a click does: one of each kind, driven through its accessible interface.

#include "keying/cw_file.h"
#include "keying/cw_settings.h"
#include "keying/cw_window.h"
#include "keying/keying_state.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "rig/rig_poller.h"
#include "rig/rig_tune_window.h"
#include "rig/rig_windows.h"
#include "support/accessible_action.h"
#include "support/main_window_test.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Names the standard action Qt's accessibility framework offers for flipping a checkable control;
// the screen-reader way asks the control to perform it instead of receiving a click.
QString toggle()
{
    return QAccessibleActionInterface::toggleAction();
}

// The three ways an operator changes an option or a box.
enum class Way { ScreenReader, Keyboard, Mouse };

// Flips c once by the given way. Only the screen-reader way can return false, when
// testing::doAccessibleAction reports that the action was not done; the keyboard and mouse ways
// always return true and leave the proof to the caller's check of isChecked.
bool change(QAbstractButton* c, Way way)
{
    switch (way) {
    case Way::ScreenReader:
        return testing::doAccessibleAction(c, toggle());
    case Way::Keyboard:
        // A key press goes to the widget with focus, so focus is set first or the space would
        // reach another control.
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Space);
        return true;
    case Way::Mouse:
        // On the indicator, which every option and box has at its left.
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, c->height() / 2));
        return true;
    }
    // Reached only for a value outside the three enumerators; false then fails the caller's
    // QVERIFY2.
    return false;
}

} // namespace

class TestAccessibility : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dtrKeyingChosenByAScreenReaderIsSaved();
    void optionsAndBoxesActAsWhenClicked_data();
    void optionsAndBoxesActAsWhenClicked();

private:
    // Reaches the CW window through the form's child windows, so it needs the form that init
    // shows.
    keying::CWFrm* cwWindow();
};

void TestAccessibility::init()
{
    newFolder();
    QVERIFY(showWindow());
}

void TestAccessibility::cleanup()
{
    closeAll();
}

keying::CWFrm* TestAccessibility::cwWindow()
{
    return form->childWindows().cwFrm();
}

// Option2 is toggled only through the accessible action. The value 2 is then required in two
// places: the live send state, and cw.txt after Done. A choice that reached the button but not the
// file would fail here.
void TestAccessibility::dtrKeyingChosenByAScreenReaderIsSaved()
{
    keying::CWFrm* w = cwWindow();
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto* dtr = w->findChild<QAbstractButton*>("Option2");
    QVERIFY(dtr);
    QVERIFY(testing::doAccessibleAction(dtr, toggle()));
    QVERIFY(dtr->isChecked());
    QCOMPARE(int(keying::cwSendState().KeyingType), 2);
    // Done writes what the window shows.
    w->Command1_Click();
    QCOMPARE(keying::readCWFile(fx->readFile("cw.txt")).keyingType, 2);
}

using Effect = std::function<bool(mainwin::Form1&)>;

// Seven rows for each of the three ways, 21 in all. Each row names a window, a control in it, the
// way, and an Effect that must be false before the change and true after it.
void TestAccessibility::optionsAndBoxesActAsWhenClicked_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<Way>("way");
    QTest::addColumn<Effect>("effect");

    // The window is looked up each time an Effect runs, because Effects run later, against the
    // form the test function passes in.
    const auto cw = [](mainwin::Form1& f) { return f.childWindows().cwFrm(); };
    const std::pair<Way, const char*> ways[] = {
        {Way::ScreenReader, "a screen reader"}, {Way::Keyboard, "the keyboard"}, {Way::Mouse, "the mouse"}};
    for (const auto& [how, name] : ways) {
        QTest::addRow("CW keying: WinKey by %s", name)
            << "CWFrm"
            << "Option5" << how << Effect([cw](mainwin::Form1& f) {
                   // WinKey keying must change the send state and also make the WinKey
                   // configuration button visible within the CW window itself.
                   return keying::cwSendState().KeyingType == 5
                       && cw(f)->findChild<QWidget*>("cmdConfWinkey")->isVisibleTo(cw(f));
               });
        QTest::addRow("CW timing: Sleep by %s", name)
            << "CWFrm"
            << "OptSleep" << how << Effect([cw](mainwin::Form1& f) {
                   return cw(f)->settings().timingMode() == keying::TimingMode::Sleep;
               });
        // Passes only when ShowRemaining is off. Because every Effect must first be false,
        // ShowRemaining has to start on.
        QTest::addRow("CW display box by %s", name)
            << "CWFrm"
            << "Check1" << how
            << Effect([cw](mainwin::Form1& f) { return !cw(f)->settings().ShowRemaining(); });
        QTest::addRow("rig mode by frequency by %s", name)
            << "RigControlfrm"
            << "OptFreq" << how << Effect([](mainwin::Form1& f) {
                   rig::RigControlfrm* r = f.childWindows().rigControl();
                   // One choice must reach three places: the view's Frame1, the poller session's
                   // modeBy and the mode label's text.
                   return r->view().Frame1 == 1 && r->poller().session().modeBy == rig::ModeBy::Frequency
                       && r->findChild<QLabel*>("lblMode")->text() == QLatin1String("No Response");
               });
        QTest::addRow("rig Use Frequency box by %s", name)
            << "RigControlfrm"
            << "chkFrequency" << how << Effect([](mainwin::Form1& f) {
                   return !f.childWindows().rigControl()->poller().session().useFrequency;
               });
        // Captures this so the Effect can read the fixture's played sound names; it holds once one
        // named NavEn has played.
        QTest::addRow("voice navigation level by %s", name)
            << "BlindFrm"
            << "Option3" << how << Effect([this](mainwin::Form1&) {
                   return fx->players.playedNames().contains(QLatin1String("NavEn"));
               });
        QTest::addRow("WinKey keyer mode by %s", name)
            << "frmWinKey"
            << "optUltimatic" << how
            << Effect([](mainwin::Form1&) { return keying::winKeyState().WKMode == 0x20; });
    }
}

// Loads and shows the window, then records the control's state and requires the Effect to be
// absent. After one change by the row's way, both the check state and the Effect must flip. A way
// that flips the box without running its handler fails the last check.
void TestAccessibility::optionsAndBoxesActAsWhenClicked()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(Way, way);
    QFETCH(Effect, effect);

    QDialog* w = form->childWindows().load(window);
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto* c = w->findChild<QAbstractButton*>(control);
    QVERIFY(c);
    // Recorded rather than assumed, so a control that starts checked is tested by unchecking it.
    const bool was = c->isChecked();
    QVERIFY(!effect(*form));
    QVERIFY2(change(c, way), "the control offers the action");
    QCOMPARE(c->isChecked(), !was);
    QVERIFY(effect(*form));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
