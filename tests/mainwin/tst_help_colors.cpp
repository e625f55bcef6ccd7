// The help page and the multiplier colours dialog, opened from the real main
// window's menus.

#include "log/records.h"
#include "mainwin/colors_dialog.h"
#include "mainwin/form1.h"
#include "mainwin/help_page.h"
#include "support/log_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace logbook;

// Each slot gets a fresh log fixture and a main window that is shown and active before the test
// body runs; cleanup deletes both again.
class TestHelpColors : public QObject {
    Q_OBJECT
private slots:
    // The fixture is created before the window and deleted after it, so the window is built and
    // torn down while the fixture's folder and fakes still exist.
    void init();
    void cleanup();

    void helpShowsTheShippedText();
    void helpReadsTheFileOnEveryOpen_data();
    void helpReadsTheFileOnEveryOpen();

    void chosenColoursReachTheGridAndThePreferences_data();
    void chosenColoursReachTheGridAndThePreferences();
    void closeBoxActsLikeDone();
    void unwritablePreferencesAreReported();

private:
    // Chooses `menu` and runs `whileShown` on the modal window it opens;
    // returns once the command has finished.
    template<class Dialog> void runMenu(const char* menu, const std::function<void(Dialog*)>& whileShown);
    // Opens the help page through its menu, checks its title and that the text box is read-only,
    // and returns the text as shown, with the page closed again.
    QString helpText();
    // Grid labels are named Label10_<i>; these tests use i from 1, for the first sections of the
    // grid.
    QLabel* gridLabel(int i) { return form->control<QLabel>(QStringLiteral("Label10_%1").arg(i)); }
    // Returns line `item` of nspref.txt, counting from 1 and trimmed, or an empty array when the
    // file has too few lines.
    QByteArray prefItem(int item) const;

    // Both are owned here: made in init and deleted in cleanup.
    testing::LogFixture* fx = nullptr;
    mainwin::Form1* form = nullptr;
};

void TestHelpColors::init()
{
    fx = new testing::LogFixture;
    form = new mainwin::Form1;
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
}

void TestHelpColors::cleanup()
{
    delete form;
    delete fx;
}

template<class Dialog>
void TestHelpColors::runMenu(const char* menu, const std::function<void(Dialog*)>& whileShown)
{
    bool ran = false;
    // The zero-delay timer is queued before the menu fires, and it runs inside the modal event
    // loop that the command starts. So activeModalWidget is the window the command opened, not
    // some later one.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Set only once the window is found, so a menu that opened no window of the expected type
        // fails the check after trigger.
        ran = true;
        whileShown(dialog);
        if (dialog->isVisible())
            dialog->close(); // a failed check must not leave the test waiting
    });
    // trigger does not return until the modal window has closed.
    form->menuItem(QString::fromLatin1(menu))->trigger();
    QVERIFY(ran);
    // Unloaded once closed: the next open builds it afresh.
    QVERIFY(!form->findChild<Dialog*>());
}

QString TestHelpColors::helpText()
{
    QString text;
    runMenu<mainwin::Form5>("mnuHelp", [&](mainwin::Form5* page) {
        QCOMPARE(page->windowTitle(), QString("Quenda Help Page"));
        auto* box = page->design().get<QPlainTextEdit>("Text1");
        QVERIFY(box->isReadOnly());
        text = box->toPlainText();
        // Command1 is clicked; if the page is still open afterwards, runMenu closes it itself.
        QTest::mouseClick(page->design().get<QPushButton>("Command1"), Qt::LeftButton);
    });
    return text;
}

QByteArray TestHelpColors::prefItem(int item) const
{
    // The file has CR LF line ends, so splitting on LF leaves a CR that trimmed removes. For
    // "a\r\nb\r\n" the split gives ["a\r", "b\r", ""], size 3; item 2 passes 3 > 2 and returns
    // lines[1], "b". The empty element after the last LF is why the last line still passes the
    // size check.
    const QList<QByteArray> lines = fx->readFile("nspref.txt").split('\n');
    return lines.size() > item ? lines[item - 1].trimmed() : QByteArray();
}

void TestHelpColors::helpShowsTheShippedText()
{
    // QFINDTESTDATA finds the shipped help file relative to the test's source.
    QFile shipped(QFINDTESTDATA("../../data/seed/readns.txt"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray bytes = shipped.readAll();
    // Single-byte text with CR LF line ends, as every text file the program
    // keeps beside it.
    QVERIFY(bytes.contains("\r\n"));
    // Equal counts mean that every LF belongs to a CR LF pair, so there is no bare LF.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    // The shipped bytes go into the fixture's folder, which is where the program reads the help
    // text.
    fx->writeFile("readns.txt", bytes);

    const QString text = helpText();
    // The box must show the file read as Latin-1, with each CR LF turned into a single LF.
    QCOMPARE(text, QString::fromLatin1(bytes).replace("\r\n", "\n"));
    for (auto topic : {"Begin in Call Field and pass through Call again", "Ctrl+W", "F12", "Time On",
             "POST-CONTEST MODE", "BACKUP", "nspref.txt", "log.txt"})
        QVERIFY2(text.contains(QLatin1String(topic)), topic);
}

void TestHelpColors::helpReadsTheFileOnEveryOpen_data()
{
    QTest::addColumn<QByteArray>("second"); // "-" for no file
    QTest::addColumn<QString>("shown");
    // The byte \xe9 read as Latin-1 is é, so the expected text holds é.
    QTest::newRow("changed text") << QByteArray("Contest rules\r\nchanged\xe9\r\n")
                                  << "Contest rules\nchanged\u00e9\n";
    // An empty file and a missing file both give an empty page.
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("file removed") << QByteArray("-") << "";
}

void TestHelpColors::helpReadsTheFileOnEveryOpen()
{
    QFETCH(QByteArray, second);
    QFETCH(QString, shown);
    fx->writeFile("readns.txt", "First text\r\n");
    // The first open shows the first text, so a second open that still showed it would prove that
    // the file was not read again.
    QCOMPARE(helpText(), QString("First text\n"));

    if (second == "-")
        QVERIFY(QFile::remove(fx->path("readns.txt")));
    else
        fx->writeFile("readns.txt", second);
    QCOMPARE(helpText(), shown);
    QVERIFY(fx->prompts.records.isEmpty()); // never a message
}

void TestHelpColors::chosenColoursReachTheGridAndThePreferences_data()
{
    // The buttons pressed in order, the colour dialog's answers (an invalid
    // colour stands for Cancel), and the colours in use afterwards.
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QList<QColor>>("answers");
    QTest::addColumn<QColor>("worked");
    QTest::addColumn<QColor>("remaining");
    const QColor green(0, 128, 0), orange(255, 128, 0), purple(128, 0, 128);
    const QColor oldWorked = platform::fromColorValue(0xff0000);
    const QColor oldRemaining = platform::fromColorValue(0x0000c0);
    // The "both" row presses Command1 (remaining) once and Command3 (worked) twice. Orange goes to
    // remaining, then purple and then green go to worked, so worked ends up green.
    QTest::newRow("worked") << QStringList {"Command3"} << QList<QColor> {green} << green << oldRemaining;
    QTest::newRow("cancel keeps the colour")
        << QStringList {"Command3"} << QList<QColor> {QColor()} << oldWorked << oldRemaining;
    QTest::newRow("both, the last choice counts") << QStringList {"Command1", "Command3", "Command3"}
                                                  << QList<QColor> {orange, purple, green} << green << orange;
    // No button is pressed: Done alone leaves both colours as they were.
    QTest::newRow("done alone") << QStringList {} << QList<QColor> {} << oldWorked << oldRemaining;
}

void TestHelpColors::chosenColoursReachTheGridAndThePreferences()
{
    QFETCH(QStringList, buttons);
    QFETCH(QList<QColor>, answers);
    QFETCH(QColor, worked);
    QFETCH(QColor, remaining);
    // These match oldWorked and oldRemaining in the data rows, so a row that changes nothing
    // expects these values back.
    sectionTable().ColorWorked = 0xff0000;
    sectionTable().ColorRemaining = 0x0000c0;
    fx->writeFile("log.txt", testing::makeLog(3, {"CT"}));
    form->mnuopen2();
    // The grid's colour before the dialog opens, which must not change while it is shown.
    const QColor before = platform::foreColor(gridLabel(1));
    for (const QColor& c : answers)
        fx->prompts.colorAnswers.enqueue(c.isValid() ? std::optional<QColor>(c) : std::nullopt);

    runMenu<mainwin::Form6>("mnuColors", [&](mainwin::Form6* dialog) {
        QCOMPARE(dialog->windowTitle(), QString(" Modify Multiplier Color Selections"));
        QLabel* workedSample = dialog->design().get<QLabel>("Label1");
        QLabel* remainingSample = dialog->design().get<QLabel>("Label2");
        QCOMPARE(platform::foreColor(workedSample), platform::fromColorValue(0xff0000));
        QCOMPARE(platform::foreColor(remainingSample), platform::fromColorValue(0x0000c0));
        for (const QString& name : buttons) {
            // The dialog opens on the colour in use.
            const QColor current = platform::fromColorValue(
                name == "Command3" ? sectionTable().ColorWorked : sectionTable().ColorRemaining);
            QTest::mouseClick(dialog->design().get<QPushButton>(name), Qt::LeftButton);
            // The fake colour dialog records the colour it was opened on, and its name is compared
            // with the colour in use.
            QCOMPARE(fx->prompts.records.last().text, current.name());
        }
        QCOMPARE(platform::foreColor(workedSample), worked);
        QCOMPARE(platform::foreColor(remainingSample), remaining);
        // The grid takes the colours only once the dialog has closed.
        QCOMPARE(platform::foreColor(gridLabel(1)), before);
        // Command6 is Done.
        QTest::mouseClick(dialog->design().get<QPushButton>("Command6"), Qt::LeftButton);
    });

    // Once the dialog has closed, the same choice is stored in three places: the section table,
    // the grid labels and items 12 (worked) and 13 (remaining) of nspref.txt, written as decimal
    // numbers.
    QCOMPARE(sectionTable().ColorWorked, platform::toColorValue(worked));
    QCOMPARE(sectionTable().ColorRemaining, platform::toColorValue(remaining));
    QCOMPARE(platform::foreColor(gridLabel(1)), worked); // CT, worked
    QCOMPARE(platform::foreColor(gridLabel(2)), remaining); // EMA, still to work
    QCOMPARE(prefItem(12), QByteArray::number(platform::toColorValue(worked)));
    QCOMPARE(prefItem(13), QByteArray::number(platform::toColorValue(remaining)));
}

// Closing with the window's close box keeps and saves the chosen colour, just as Done does.
void TestHelpColors::closeBoxActsLikeDone()
{
    fx->writeFile("log.txt", testing::makeLog(1, {"CT"}));
    form->mnuopen2();
    fx->prompts.colorAnswers.enqueue(QColor(10, 20, 30));
    runMenu<mainwin::Form6>("mnuColors", [&](mainwin::Form6* dialog) {
        QTest::mouseClick(dialog->design().get<QPushButton>("Command3"), Qt::LeftButton);
        dialog->close();
    });
    QCOMPARE(platform::foreColor(gridLabel(1)), QColor(10, 20, 30));
    QCOMPARE(prefItem(12), QByteArray::number(platform::toColorValue(QColor(10, 20, 30))));
}

void TestHelpColors::unwritablePreferencesAreReported()
{
    fx->writeFile("log.txt", testing::makeLog(1, {"CT"}));
    form->mnuopen2();
    // A folder in the file's place: the preferences cannot be written.
    QVERIFY(QDir(fx->dir.path()).mkdir("nspref.txt"));
    fx->prompts.colorAnswers.enqueue(QColor(10, 20, 30));
    runMenu<mainwin::Form6>("mnuColors", [&](mainwin::Form6* dialog) {
        QTest::mouseClick(dialog->design().get<QPushButton>("Command3"), Qt::LeftButton);
        QTest::mouseClick(dialog->design().get<QPushButton>("Command6"), Qt::LeftButton);
    });
    // Exactly one message, naming the file.
    QCOMPARE(fx->prompts.messageTexts(), QStringList {"The colors could not be saved in \"nspref.txt\"."});
    // The colour serves for this run all the same.
    QCOMPARE(platform::foreColor(gridLabel(1)), QColor(10, 20, 30));
}

QTEST_MAIN(TestHelpColors)
#include "tst_help_colors.moc"
