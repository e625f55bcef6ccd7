// Every designed window on a real X screen, at 1024 x 768 and 1920 x 1080,
// with no window manager and under one that draws a title bar and borders
// (openbox): every control the operator may see lies inside the window's
// client area, and the window with its frame lies in the screen's work area.
//
// The windows are opened in a process of this program's own that runs on
// the test's X server: the test starts the server (and the window manager),
// then itself again on that display, one run per screen and manager.

#include "mainwin/form1.h"
#include "support/designed_windows.h"
#include "support/main_window_test.h"

#include <QApplication>
#include <QScreen>

// Last: the X library's names would clash with the program's.
#include "e2e/real_program.h"

namespace {

const char* const kOnDisplay = "QUENDA_FIT_ON_DISPLAY";
const char* const kFramed = "QUENDA_FIT_FRAMED";

bool onTestDisplay()
{
    return qEnvironmentVariableIsSet(kOnDisplay);
}

QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The controls of `window` (its own parts, without names, aside) that the
// operator may see and that run outside its client area.
QStringList outsideTheClientArea(QWidget* window)
{
    QStringList faults;
    const QRect client = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
            continue;
        const QRect whole(w->mapTo(window, QPoint(0, 0)), w->size());
        // A picture laid under the whole window bleeds over its edges by
        // design.
        if (whole.contains(client))
            continue;
        if (!client.contains(whole))
            faults << QStringLiteral("%1 (%2) runs outside the client area (%3)")
                          .arg(w->objectName(), describe(whole), describe(client));
    }
    return faults;
}

} // namespace

class TestWindowsFitReal : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void everyWindowWhole_data();
    void everyWindowWhole();

    // The run on the test's display.
    void insideItsClientArea_data();
    void insideItsClientArea();
};

void TestWindowsFitReal::everyWindowWhole_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("windowManager");
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        for (const bool wm : {false, true})
            QTest::addRow("%dx%d %s", size.width(), size.height(), wm ? "under openbox" : "no window manager")
                << size << wm;
    }
}

void TestWindowsFitReal::everyWindowWhole()
{
    if (onTestDisplay())
        QSKIP("the run on the test's display");
    QFETCH(QSize, screen);
    QFETCH(bool, windowManager);
    e2e::XServer x;
    x.setScreenSize(screen);
    QVERIFY2(windowManager ? x.startWithWindowManager() : x.start(), qPrintable(x.failure()));

    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), x.display());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QString::fromLatin1(kOnDisplay), QStringLiteral("1"));
    if (windowManager)
        env.insert(QString::fromLatin1(kFramed), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("insideItsClientArea")});
    QVERIFY2(run.waitForStarted(e2e::kStartWaitMs), qPrintable(run.errorString()));
    // The run's own tests bound each of its waits; this one only ends a run
    // that hangs.
    QVERIFY2(run.waitForFinished(240000), "the run on the test's display did not end");
    const QString output = QString::fromLocal8Bit(run.readAll());
    // Each window's faults, on lines of their own: a message is cut short.
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        for (const QString& line : output.split('\n')) {
            if (!line.startsWith(QStringLiteral("PASS")) && !line.startsWith(QStringLiteral("SKIP")))
                qWarning("%s", qPrintable(line));
        }
        QFAIL("a window runs outside its client area or the work area (above)");
    }
    QVERIFY2(output.contains(QStringLiteral("PASS   : TestWindowsFitReal::insideItsClientArea(Form1)")),
        qPrintable(output));
}

void TestWindowsFitReal::insideItsClientArea_data()
{
    QTest::addColumn<QString>("window");
    for (const testing::WindowToOpen& w : testing::windowsToOpen())
        QTest::addRow("%s", w.name) << QString::fromLatin1(w.name);
}

void TestWindowsFitReal::insideItsClientArea()
{
    if (!onTestDisplay())
        QSKIP("runs on the test's own display only");
    QFETCH(QString, window);
    const testing::WindowToOpen* how = testing::windowToOpen(window);
    QVERIFY(how);

    newFolder();
    const auto cleanup = qScopeGuard([this] { closeAll(); });
    QFile::copy(QStringLiteral(QUENDA_SEED_DIR "/BandPlan.txt"), fx->path("BandPlan.txt"));
    QFile::copy(QStringLiteral(QUENDA_SEED_DIR "/readns.txt"), fx->path("readns.txt"));
    fx->writeFile("log.txt", testing::eveningLog());
    form = new mainwin::Form1;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->mnuopen2();

    QPointer<QWidget> w = how->open(*form);
    QVERIFY(w);
    const auto dispose = qScopeGuard([&] {
        if (!how->keptByMain)
            delete w.data();
    });
    if (!w->isVisible())
        w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const bool framed = !(w->windowFlags() & Qt::FramelessWindowHint) && w->windowType() != Qt::SplashScreen;
    if (qEnvironmentVariableIsSet(kFramed) && framed) {
        // The window manager frames the window after it is shown; the
        // window then places itself again.
        QVERIFY2(e2e::waitUntil(
                     [&] {
                         QCoreApplication::processEvents();
                         return w->frameGeometry() != w->geometry();
                     },
                     e2e::kWindowWaitMs),
            "the window manager never framed the window");
    }
    // Settled: the server has seen every request, and the window's place
    // and frame stay as they are across one more round.
    QRect outer, inner;
    QVERIFY(e2e::waitUntil(
        [&] {
            QGuiApplication::sync();
            QCoreApplication::processEvents();
            const bool same = outer == w->frameGeometry() && inner == w->geometry();
            outer = w->frameGeometry();
            inner = w->geometry();
            return same;
        },
        e2e::kWindowWaitMs));

    QStringList faults = outsideTheClientArea(w);
    const QRect area = w->screen()->availableGeometry();
    if (!area.contains(w->frameGeometry()))
        faults << QStringLiteral("the window with its frame (%1) does not lie in the work area (%2)")
                      .arg(describe(w->frameGeometry()), describe(area));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

QTEST_MAIN(TestWindowsFitReal)
#include "tst_windows_fit_real.moc"
