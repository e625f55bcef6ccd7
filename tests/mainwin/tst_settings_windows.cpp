// The settings windows, opened over the real main window as the operator
// opens them: each is left by its Done alone. Escape, which a dialog takes
// for Cancel, would hide one with a value typed and not yet taken, the box
// showing what nothing uses.

#include "mainwin/form1.h"
#include "support/designed_windows.h"
#include "support/fakes.h"
#include "support/key_typing.h"
#include "support/main_window_test.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

class TestSettingsWindows : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void escapeClosesNone_data();
    void escapeClosesNone();
};

void TestSettingsWindows::init()
{
    newFolder();
    QVERIFY(showWindow());
}

void TestSettingsWindows::cleanup()
{
    closeAll();
}

void TestSettingsWindows::escapeClosesNone_data()
{
    QTest::addColumn<QString>("window");
    // Typed into before Escape; none: Escape where the window put the focus.
    QTest::addColumn<QString>("box");
    QTest::newRow("CW") << "CWFrm"
                        << "Text11";
    QTest::newRow("voice keyer") << "PhoneFrm"
                                 << "txtPHLoop";
    QTest::newRow("voice keyer, port") << "PhoneFrm"
                                       << "Text10";
    QTest::newRow("WinKey") << "frmWinKey"
                            << "txtWeight";
    QTest::newRow("rig") << "RigControlfrm"
                         << "txtFreq";
    // No box takes a key before a link is chosen.
    QTest::newRow("spotting") << "PacketSpotfrm" << QString();
    QTest::newRow("station") << "frmStationID"
                             << "Text1";
    QTest::newRow("tune") << "frmRigTune"
                          << "txtFreq";
    QTest::newRow("summary") << "Form2"
                             << "Text5";
}

void TestSettingsWindows::escapeClosesNone()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    const testing::WindowToOpen* how = testing::windowToOpen(window);
    QVERIFY(how);
    QPointer<QWidget> w = how->open(*form);
    QVERIFY(w);
    const auto gone = qScopeGuard([&] {
        if (w && !how->keptByMain)
            delete w;
        else if (w)
            w->hide();
    });
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }));
    QWidget* focus = QApplication::focusWidget();
    auto* edit = box.isEmpty() ? nullptr : w->findChild<QLineEdit*>(box);
    if (!box.isEmpty()) {
        QVERIFY2(edit, qPrintable(box));
        QVERIFY(testing::typeOver(edit, "4"));
        QCOMPARE(edit->text(), QString("4"));
        focus = edit;
    }

    QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
    QCoreApplication::processEvents();

    QVERIFY2(w->isVisible(), "left by Done alone");
    QCOMPARE(QApplication::activeWindow(), w.data());
    QCOMPARE(QApplication::focusWidget(), focus);
    if (edit)
        QCOMPARE(edit->text(), QString("4"));
}

QTEST_MAIN(TestSettingsWindows)
#include "tst_settings_windows.moc"
