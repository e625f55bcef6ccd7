// The menu commands that open the other subsystems' windows and the two
// needed-spot options, chosen from the real main window's menu bar.

#include "keying/cw_window.h"
#include "log/preferences_file.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "support/call_log.h"
#include "support/log_fixture.h"
#include "support/modal_closer.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestMenus : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void greyedFileItemsDoNothing();
    void modalWindowsAreLoadedAfresh_data();
    void modalWindowsAreLoadedAfresh();
    void keyerWindowsStayLoaded_data();
    void keyerWindowsStayLoaded();
    void keyerWindowAlreadyShownIsBroughtForward();
    void nonModalWindows_data();
    void nonModalWindows();
    void neededSpotOptions_data();
    void neededSpotOptions();
    void neededSpotOptionsSurviveARestart();
    void unsavedOptionIsReportedAndKept();

private:
    // Returns whatever Form1::menuItem gives for the object name, so it can be null for an unknown
    // name; greyedFileItemsDoNothing checks for that before using the action, and the other
    // callers use the result directly.
    QAction* item(const char* name) { return form->menuItem(QLatin1String(name)); }

    // Created in init before the form and deleted in cleanup after it, so the fixture is in place
    // for the whole life of each test's main window.
    testing::LogFixture* fx = nullptr;
    mainwin::Form1* form = nullptr;
    // Holds one entry per call made through the window's MarkNeededSpots hook; it is cleared in
    // init, so neededSpotOptions and unsavedOptionIsReportedAndKept compare exact lists that start
    // empty.
    testing::CallLog spotCalls; // the needed-section marking
};

void TestMenus::init()
{
    // Every test gets a new fixture and a new Form1, so ticked options and loaded child windows
    // from one test cannot reach the next.
    fx = new testing::LogFixture;
    form = new mainwin::Form1;
    spotCalls.calls.clear();
    // The watch goes on before the window is shown, so a marking run while it appears would also
    // be recorded; the exact-list comparisons later depend on there being none.
    spotCalls.watch(form->subsystemCalls().MarkNeededSpots);
    form->show();
    // Menu commands and the Ctrl shortcuts sent to the window handle are exercised against a
    // window that already has activation, so the tests do not race its first appearance.
    QVERIFY(QTest::qWaitForWindowActive(form));
}

void TestMenus::cleanup()
{
    // The form goes before the fixture, the reverse of the order init created them in.
    delete form;
    form = nullptr;
    delete fx;
}

void TestMenus::greyedFileItemsDoNothing()
{
    // Armed before any trigger, so a dialog run modally would be counted in seen and closed
    // instead of blocking the test in its event loop.
    testing::ModalCloser closer;
    closer.arm();
    // QVERIFY2 passes the item name as its message, so a failure names the exact File item.
    for (const char* name : {"mnuOpen", "mnuprintrec", "mnuExport"}) {
        QAction* a = item(name);
        QVERIFY2(a, name);
        QVERIFY2(!a->isEnabled(), name);
        // The trigger happens even though the action is greyed; the check below is that nothing
        // was opened by it.
        a->trigger();
    }
    // A command that opened a window modally would have returned only after
    // the closer had seen it.
    QCOMPARE(closer.seen, 0);
}

void TestMenus::modalWindowsAreLoadedAfresh_data()
{
    // A row gives the menu item's object name, the dialog's object name and its exact title, with
    // any leading spaces, as QCOMPARE checks it character for character.
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Write Cabrillo File") << "mnuWriteSumm"
                                         << "Form2"
                                         << "Summary Sheet Information";
    QTest::newRow("Statistics") << "mnuStats"
                                << "frmbndstats"
                                << "   Band Statistics";
    QTest::newRow("Privileges") << "mnuPrivileges"
                                << "frmBandPlan"
                                << "Frequency Privileges";
    QTest::newRow("Graph") << "mnuGraph"
                           << "GraphQSO"
                           << " Activity Graph - QSOs per Hour Rate   (# QSOs over 10 minutes X 6)";
    QTest::newRow("Map") << "mnuMap"
                         << "SectionMap"
                         << " Section Map";
    QTest::newRow("View Spectrum Map") << "mnuViewSpectrumMap"
                                       << "SpectrumMap"
                                       << " HF Spectrum Map";
}

// The first run marks the dialog with a dynamic property just before it closes, and the second run
// reads it back. The property can only be missing if the second trigger built a new dialog object.
void TestMenus::modalWindowsAreLoadedAfresh()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QAction* a = form->menuItem(menuItem);
    QVERIFY(a);

    testing::ModalCloser first;
    // The property is set on the dialog object itself, so it survives only as long as that object
    // does.
    first.beforeDone = [](QDialog* w) { w->setProperty("shownBefore", true); };
    first.arm();
    a->trigger();
    QCOMPARE(first.seen, 1);
    QCOMPARE(first.name, name);
    QCOMPARE(first.caption, caption);
    QVERIFY(first.modal);
    // window is a guarded pointer: null here means the dialog object was destroyed once its modal
    // run ended, not just hidden.
    QVERIFY2(first.window.isNull(), "unloaded when it closes");

    testing::ModalCloser second;
    // Starts true, so if the second closer never reached beforeDone, the check that it is false
    // fails instead of passing by default.
    bool shownBefore = true;
    second.beforeDone = [&](QDialog* w) { shownBefore = w->property("shownBefore").toBool(); };
    second.arm();
    a->trigger();
    QCOMPARE(second.seen, 1);
    // A freshly built dialog has no such property; property() then returns an invalid QVariant,
    // whose toBool is false.
    QVERIFY(!shownBefore);
    QVERIFY(second.window.isNull());
}

void TestMenus::keyerWindowsStayLoaded_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    QTest::newRow("CW") << "mnuCW"
                        << "CWFrm"
                        << "CW String Selections";
    QTest::newRow("Voice") << "mnuPhone"
                           << "PhoneFrm"
                           << "Phone Wave Selections";
}

// The keyer windows are the reverse of the case above: the modal run ends with the dialog hidden
// but alive. childWindows().loaded returns that same object, and the second trigger reruns it with
// the property from the first run still set.
void TestMenus::keyerWindowsStayLoaded()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QAction* a = form->menuItem(menuItem);

    testing::ModalCloser first;
    first.beforeDone = [](QDialog* w) { w->setProperty("operatorTouched", true); };
    first.arm();
    a->trigger();
    QCOMPARE(first.seen, 1);
    QCOMPARE(first.caption, caption);
    QVERIFY(first.modal);
    QVERIFY2(!first.window.isNull(), "stays loaded when it closes");
    QVERIFY(!first.window->isVisible());
    // The child-window registry and the closer must hold the very same object, so a second copy
    // built by the command would fail here.
    QCOMPARE(form->childWindows().loaded(name), first.window.data());

    testing::ModalCloser second;
    second.arm();
    a->trigger();
    QCOMPARE(second.seen, 1);
    QCOMPARE(second.window.data(), first.window.data());
    // The property set in the first run is still there, so the operator's changes are kept between
    // openings.
    QVERIFY(second.window->property("operatorTouched").toBool());
}

void TestMenus::keyerWindowAlreadyShownIsBroughtForward()
{
    // Shown non-modally by its Ctrl key, it cannot also become modal: the
    // command shows it as it is and returns at once.
    QTest::keyClick(form->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    // The Ctrl+S key above must have loaded and shown the CW window non-modally, or the pointer
    // taken here would not be the visible window checked next.
    keying::CWFrm* cw = form->childWindows().cwFrm();
    QVERIFY(cw->isVisible());
    // A typed value and a minimized window give the command something to keep and something to
    // undo: it must restore the window without rebuilding it or clearing its fields.
    cw->Text11->setText("31");
    cw->showMinimized();
    testing::ModalCloser closer;
    closer.arm();
    item("mnuCW")->trigger();
    // No modal run was seen, so the trigger returned at once instead of entering a dialog loop.
    QCOMPARE(closer.seen, 0);
    QVERIFY(cw->isVisible());
    QVERIFY(!cw->isMinimized());
    QVERIFY(!cw->isModal());
    QCOMPARE(cw->Text11->text(), QString("31"));
}

void TestMenus::nonModalWindows_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // Qt::Key(0) marks a row with no shortcut; the test then skips the Ctrl key step.
    QTest::addColumn<Qt::Key>("ctrlKey"); // shows the same window; 0 for none

    QTest::newRow("Rig Interface") << "mnuRigInterface"
                                   << "RigControlfrm"
                                   << " Rig Interface Setup" << Qt::Key_R;
    QTest::newRow("DX Spotting Configure") << "mnuDXSpotting"
                                           << "PacketSpotfrm"
                                           << " DX Spotting Setup" << Qt::Key_D;
    QTest::newRow("Voice Navigation") << "mnuBlind"
                                      << "BlindFrm"
                                      << "Voice Navigation Settings" << Qt::Key(0);
}

// Here trigger returns with the window shown and not modal. Done hides the window but leaves it
// registered under the same object, and the Ctrl shortcut, where a row has one, shows that same
// object again.
void TestMenus::nonModalWindows()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(Qt::Key, ctrlKey);

    form->menuItem(menuItem)->trigger();
    QDialog* window = form->childWindows().loaded(name);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowTitle(), caption);

    testing::doneButton(window)->click();
    QVERIFY(!window->isVisible());
    // After Done the registry still returns the same window, so hiding it did not unload it.
    QCOMPARE(form->childWindows().loaded(name), window);

    if (ctrlKey != 0) {
        // The shortcut is sent to the main window's handle, so the main window is made active
        // again before the key goes out.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::keyClick(form->windowHandle(), ctrlKey, Qt::ControlModifier);
        QCOMPARE(form->childWindows().loaded(name), window);
        QVERIFY(window->isVisible());
    }
}

void TestMenus::neededSpotOptions_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<bool>("marks"); // the needed-section marking runs after the change

    // Only the colour option runs the needed-section marking, and it runs on both the tick and the
    // untick.
    QTest::newRow("Color Needed DX Spots Green") << "mnuDXSpotsColor" << true;
    QTest::newRow("Audio Alert of Needed Spots") << "mnuAudioAlert" << false;
}

void TestMenus::neededSpotOptions()
{
    QFETCH(QString, menuItem);
    QFETCH(bool, marks);
    QAction* a = form->menuItem(menuItem);
    QVERIFY(a->isCheckable());
    QVERIFY(!a->isChecked());
    // Reads the live preferences on each call and picks the field from the row's menu item, so
    // every comparison sees the value as it is after the latest trigger.
    auto option = [&] {
        const logbook::Preferences& p = logbook::preferences();
        return menuItem == "mnuDXSpotsColor" ? p.ColorNeededSpots : p.AudioAlertSpots;
    };
    const QStringList oneMark {"MarkNeededSpots"};

    a->trigger();
    QVERIFY(a->isChecked());
    QCOMPARE(option(), uint8_t(1));
    // With marks the first trigger leaves one entry; the second adds another, so the list at the
    // untick holds two.
    QCOMPARE(spotCalls.calls, marks ? oneMark : QStringList {});

    a->trigger();
    QVERIFY(!a->isChecked());
    QCOMPARE(option(), uint8_t(0));
    QCOMPARE(spotCalls.calls, marks ? oneMark + oneMark : QStringList {});
}

// Tick colour, and the file's 18th and 19th lines (indices 17 and 18) read 1 and 0. Tick audio and
// untick colour, and they read 0 and 1. Each line still ends in the carriage return of its CRLF,
// because the split is on the line feed alone.
void TestMenus::neededSpotOptionsSurviveARestart()
{
    item("mnuDXSpotsColor")->trigger();
    QList<QByteArray> lines = fx->readFile("nspref.txt").split('\n');
    // At least 19 lines are needed before index 18 can be read.
    QVERIFY(lines.size() >= 19);
    QCOMPARE(lines.at(17), QByteArray("1\r"));
    QCOMPARE(lines.at(18), QByteArray("0\r"));

    item("mnuAudioAlert")->trigger();
    item("mnuDXSpotsColor")->trigger();
    lines = fx->readFile("nspref.txt").split('\n');
    QCOMPARE(lines.at(17), QByteArray("0\r"));
    QCOMPARE(lines.at(18), QByteArray("1\r"));

    // A new main window reads the options back with the preferences.
    delete form;
    // Between deleting the old window and building the new one, resetRecords is called, so the
    // ticks checked below have to come from LoadPref reading the file written above.
    logbook::resetRecords();
    form = new mainwin::Form1;
    // The expected ticks match the last state written to the file: colour off, audio on.
    logbook::LoadPref(form);
    QVERIFY(!item("mnuDXSpotsColor")->isChecked());
    QVERIFY(item("mnuAudioAlert")->isChecked());
    QCOMPARE(logbook::preferences().AudioAlertSpots, uint8_t(1));
}

void TestMenus::unsavedOptionIsReportedAndKept()
{
    // A folder where the file should be: it cannot be written.
    QVERIFY(QDir(fx->dir.path()).mkdir("nspref.txt"));
    // A folder with the file's name makes the preferences write fail, so the trigger has to take
    // the failure path.
    item("mnuDXSpotsColor")->trigger();
    // The failure gives exactly one message, with this text and this title.
    QCOMPARE(fx->prompts.messageTexts(), QStringList {"The settings could not be saved in \"nspref.txt\"."});
    QCOMPARE(fx->prompts.records.at(0).title, QString("Unable to write file."));
    // A failed save does not undo the change: the item stays ticked, the in-memory option is 1 and
    // the marking still ran once.
    QVERIFY(item("mnuDXSpotsColor")->isChecked());
    QCOMPARE(logbook::preferences().ColorNeededSpots, uint8_t(1));
    QCOMPARE(spotCalls.calls, QStringList {"MarkNeededSpots"});
}

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
