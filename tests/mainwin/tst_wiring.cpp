// How the main window is wired: every procedure hook set, a preference that
// cannot be saved through the hook reported, and the interface through which
// the other subsystems' windows reach the main window and each other.

#include "log/main_window.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "rig/rig_windows.h"
#include "support/main_window_test.h"
#include "support/modal_closer.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

class TestWiring : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyProcedureIsWired();
    void unsavedPreferenceThroughTheProcedureIsReported_data();
    void unsavedPreferenceThroughTheProcedureIsReported();
    void childWindowsByName_data();
    void childWindowsByName();
    void keptWindowShownModally();
    void rigFrequencyChangeNeedsTheRigWindow();
    void keyerPortsAreClosedByTheirHolders();
    void closingButtonIsFound_data();
    void closingButtonIsFound();

private:
    logbook::MainWindow& main() { return *form; }
};

void TestWiring::init()
{
    newFolder();
    QVERIFY(showWindow());
}

void TestWiring::cleanup()
{
    closeAll();
}

void TestWiring::everyProcedureIsWired()
{
    // The procedures that cross between the log and the windows above it.
    logbook::Procedures& p = form->procedures();
    QVERIFY(p.Mains.isSet());
    QVERIFY(p.mnuopen2.isSet());
    QVERIFY(p.SavePref.isSet());
    QVERIFY(p.BlindKeyPhone.isSet());
    QVERIFY(p.BlindFrmPlaying.isSet());
    QVERIFY(!logbook::Procedures {}.SavePref.isSet());
}

void TestWiring::unsavedPreferenceThroughTheProcedureIsReported_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("begin field chosen") << "callopt"
                                        << "The tab order could not be saved in \"nspref.txt\".";
    QTest::newRow("logged off") << "cmdLogOn"
                                << "The operating time could not be saved in \"nspref.txt\".";
}

void TestWiring::unsavedPreferenceThroughTheProcedureIsReported()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    if (action == "cmdLogOn")
        form->control<QPushButton>(action)->click(); // on, which saves nothing
    // A folder where the file should be: it cannot be written.
    QVERIFY(QDir(fx->dir.path()).mkdir("nspref.txt"));
    if (action == "cmdLogOn")
        form->control<QPushButton>(action)->click();
    else
        choose(action);
    QCOMPARE(fx->prompts.messageTexts(), QStringList {message});
    QCOMPARE(fx->prompts.records.at(0).title, QString("Unable to write file."));
}

void TestWiring::childWindowsByName_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name :
        {"CWFrm", "PhoneFrm", "BlindFrm", "frmCWStrings", "frmWinKey", "RigControlfrm", "PacketSpotfrm"})
        QTest::newRow(name) << QString(name);
}

void TestWiring::childWindowsByName()
{
    QFETCH(QString, name);
    QCOMPARE(main().loadedWindow(name), nullptr);

    QDialog* window = main().loadWindow(name);
    QVERIFY(window);
    QCOMPARE(window->objectName(), name);
    QCOMPARE(window->parentWidget(), form);
    QVERIFY2(!window->isVisible(), "loading does not show it");
    QCOMPARE(main().loadWindow(name), window);
    QCOMPARE(main().loadedWindow(name), window);

    window->showMinimized();
    main().showWindowRestored(name);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isMinimized());
    QVERIFY(!window->isModal());

    QPointer<QDialog> watched = window;
    main().unloadWindow(name);
    QVERIFY(watched.isNull());
    QCOMPARE(main().loadedWindow(name), nullptr);
    main().unloadWindow(name); // not loaded: nothing
}

void TestWiring::keptWindowShownModally()
{
    testing::ModalCloser closer;
    closer.arm();
    main().showWindowModal("frmWinKey");
    QCOMPARE(closer.seen, 1);
    QCOMPARE(closer.name, QString("frmWinKey"));
    QVERIFY(closer.modal);
    QVERIFY2(!closer.window.isNull(), "Done hides it; it stays loaded");
    QCOMPARE(main().loadedWindow("frmWinKey"), closer.window.data());
}

void TestWiring::rigFrequencyChangeNeedsTheRigWindow()
{
    // No rig window, no polling: nothing is tuned and nothing is loaded.
    main().ChangeFrequency(14.025f);
    QCOMPARE(main().loadedWindow("RigControlfrm"), nullptr);
    main().loadWindow("RigControlfrm");
    main().ChangeFrequency(14.025f);
    QVERIFY(main().loadedWindow("RigControlfrm"));
}

void TestWiring::keyerPortsAreClosedByTheirHolders()
{
    using logbook::KeyerPort;
    logbook::KeyerPorts& ports = main().keyerPorts();
    QStringList closed;
    ports.setCloser(KeyerPort::CommPhone, [&closed] { closed << "CommPhone"; });
    ports.setCloser(KeyerPort::WinKey, [&closed] { closed << "WinKey"; });

    // What opening the CW port does first: the others' ports are closed;
    // the CW keyer's own holder is not loaded, so there is nothing of it.
    ports.close(KeyerPort::CommPhone);
    ports.close(KeyerPort::WinKey);
    ports.close(KeyerPort::Comm);
    QCOMPARE(closed, QStringList({"CommPhone", "WinKey"}));

    // A holder that went away closes nothing any more.
    ports.clearCloser(KeyerPort::WinKey);
    ports.close(KeyerPort::WinKey);
    QCOMPARE(closed.size(), 2);
}

void TestWiring::closingButtonIsFound_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("found");
    QTest::newRow("Done") << "Done" << true;
    QTest::newRow("&Done") << "&Done" << true;
    QTest::newRow("Close") << "Close" << true;
    QTest::newRow("OK is not one") << "OK" << false;
}

void TestWiring::closingButtonIsFound()
{
    QFETCH(QString, caption);
    QFETCH(bool, found);
    QDialog dialog;
    new QPushButton("Test", &dialog);
    auto* button = new QPushButton(caption, &dialog);
    QCOMPARE(testing::doneButton(&dialog), found ? button : nullptr);
}

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"
