// CW keying in the real program under an X server of its own: F1 with a
// keying port that cannot be opened tells the operator once and opens the
// CW settings once; its Done leaves the main window on the screen, and the
// keyboard goes back to the entry row.

#include "e2e/real_program.h"

using namespace e2e;

class TestKeyingReal : public QObject {
    Q_OBJECT
private slots:
    void f1WithAMissingPortAsksOnce_data();
    void f1WithAMissingPortAsksOnce();
};

namespace {

const QString kInvalidPort = QStringLiteral("^Invalid port\\.$");
const QString kCWSettings = QStringLiteral("^CW String Selections$");

// The visible windows whose title matches `title`.
int windowsTitled(const Operator& op, const QString& title)
{
    QString out;
    if (!op.run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title},
            &out))
        return 0;
    return int(out.split('\n', Qt::SkipEmptyParts).size());
}

// The middle of the settings window's Done button: the window lays out its
// 9480 x 7080 twip design over whatever size it is given.
QPoint doneButton(const Operator& op, const QString& window)
{
    QString out;
    if (!op.run({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, &out))
        return {};
    QSize size;
    for (const QString& line : out.split('\n')) {
        if (line.startsWith(QStringLiteral("WIDTH=")))
            size.setWidth(line.mid(6).toInt());
        if (line.startsWith(QStringLiteral("HEIGHT=")))
            size.setHeight(line.mid(7).toInt());
    }
    return QPoint(int(size.width() * (7920 + 600) / 9480.0), int(size.height() * (6240 + 187) / 7080.0));
}

} // namespace

void TestKeyingReal::f1WithAMissingPortAsksOnce_data()
{
    QTest::addColumn<bool>("windowManager");
    QTest::newRow("no window manager") << false;
    QTest::newRow("under openbox") << true;
}

void TestKeyingReal::f1WithAMissingPortAsksOnce()
{
    QFETCH(bool, windowManager);
    XServer x;
    QVERIFY2(windowManager ? x.startWithWindowManager() : x.start(), qPrintable(x.failure()));
    ProgramRun run(x);
    // Serial port 9 is a device that is not there.
    QTemporaryDir devices;
    QVERIFY(devices.isValid());
    run.environment[QStringLiteral("QUENDA_COM9")] = devices.filePath(QStringLiteral("no-such-port"));
    // "cw.txt": F1 "PARIS", port 9, 20 WPM, the DTR line.
    run.files[QStringLiteral("cw.txt")]
        = "\"PARIS\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"VVV DE \"\r\n"
          "\"9\"\r\n\"20\"\r\n\"\"\r\n\"\"\r\n\"0\"\r\n2\r\n\"&H378\"\r\n1\r\n\"0\"\r\n";
    const QString failed = run.start(1);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const Operator& op = run.op();

    QVERIFY(op.keys({QStringLiteral("F1")}));
    const QString box = run.waitForWindow(kInvalidPort);
    QVERIFY2(!box.isEmpty(), qPrintable(run.ended()));
    QCOMPARE(windowsTitled(op, kInvalidPort), 1);
    QVERIFY(op.focus(box));
    QVERIFY(op.keys({QStringLiteral("Return")}));

    // Then the CW settings, to choose another port.
    const QString settings = run.waitForWindow(kCWSettings);
    QVERIFY2(!settings.isEmpty(), qPrintable(run.ended()));
    QCOMPARE(windowsTitled(op, kInvalidPort), 0);
    QCOMPARE(windowsTitled(op, kCWSettings), 1);
    QVERIFY(op.click(settings, doneButton(op, settings)));
    QVERIFY(waitUntil([&] { return windowsTitled(op, kCWSettings) == 0; }, kWindowWaitMs));

    // F1 ran once: no second box, no second settings window. Done shows
    // the CW strings window minimised; the main window stays on the screen
    // (a window manager that minimises a window's owner with it would take
    // it away), and the next contact is typed into the entry row and logged.
    QVERIFY(op.focus(run.mainWindow()));
    QVERIFY(op.type(QStringLiteral("81bk1abc41ri")));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    QCOMPARE(run.waitForContacts(1), QStringList {QStringLiteral("1,81,B,K1ABC,41,RI")});
    QCOMPARE(windowsTitled(op, kInvalidPort), 0);
    QCOMPARE(windowsTitled(op, kCWSettings), 0);
    QCOMPARE(windowsTitled(op, kMainWindow), 1);
}

QTEST_MAIN(TestKeyingReal)
#include "tst_keying_real.moc"
