// Every designed window on a real X screen, at 1024 x 768 and 1920 x 1080,
// with no window manager and under one that draws a title bar and borders
// (openbox), and under openbox beside a desktop panel at the top or at the
// left: every control the operator may see lies inside the window's client
// area, and the window with its frame lies in the screen's work area.
//
// The windows are opened in a process of this program's own that runs on
// the test's X server: the test starts the server (and the window manager),
// then itself again on that display, one run per screen and manager.

#include "mainwin/form1.h"
#include "platform/forms.h"
#include "support/designed_windows.h"
#include "support/main_window_test.h"

#include <QApplication>
#include <QScreen>

// Last: the X library's names would clash with the program's.
#include "e2e/run_on_display.h"
#include "e2e/window_on_server.h"

#include <X11/Xatom.h>

using e2e::describe;
using e2e::netWorkArea;
using e2e::onTestDisplay;
using e2e::OnTheServer;
using e2e::untilOnTheServer;

namespace {

const char* const kFramed = "QUENDA_FIT_FRAMED";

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

// A desktop panel 40 pixels thick along one edge of the screen, as GNOME's
// and Xfce's at the top or others at the left: a dock window that reserves
// its strip (_NET_WM_STRUT_PARTIAL), there while this lives.
class DockPanel {
public:
    static constexpr int kThickness = 40;

    // The work area the panel leaves on a screen of `screen`.
    static QRect leaves(const QString& edge, const QSize& screen)
    {
        return edge == QLatin1String("top")
            ? QRect(0, kThickness, screen.width(), screen.height() - kThickness)
            : QRect(kThickness, 0, screen.width() - kThickness, screen.height());
    }

    bool put(const QString& display, const QString& edge, const QSize& screen)
    {
        d_ = std::make_unique<e2e::XDisplay>(display);
        Display* const d = d_->get();
        if (!d)
            return false;
        const bool top = edge == QLatin1String("top");
        const QRect strip
            = top ? QRect(0, 0, screen.width(), kThickness) : QRect(0, 0, kThickness, screen.height());
        XSetWindowAttributes attributes {};
        attributes.background_pixel = 0x303030;
        const Window w = XCreateWindow(d, d_->root(), strip.x(), strip.y(), unsigned(strip.width()),
            unsigned(strip.height()), 0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixel,
            &attributes);
        const Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(&dock), 1);
        // left, right, top, bottom, then the start and end of each strip.
        long strut[12] = {};
        if (top) {
            strut[2] = kThickness;
            strut[9] = screen.width() - 1;
        } else {
            strut[0] = kThickness;
            strut[5] = screen.height() - 1;
        }
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
            PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(strut), 4);
        XSizeHints hints {};
        hints.flags = USPosition | USSize;
        hints.x = strip.x();
        hints.y = strip.y();
        hints.width = strip.width();
        hints.height = strip.height();
        XSetWMNormalHints(d, w, &hints);
        XMapWindow(d, w);
        window_ = w;
        if (d_->sync())
            return true;
        qWarning("no panel: %s", qPrintable(d_->failure()));
        return false;
    }

    // A window manager that has just taken the screen may let the first
    // request to show the panel go: it is asked again while the panel is not
    // on the screen.
    void showAgainIfHidden()
    {
        XWindowAttributes a {};
        if (XGetWindowAttributes(d_->get(), window_, &a) && a.map_state != IsViewable)
            XMapWindow(d_->get(), window_);
        if (!d_->sync())
            qWarning("the panel was not shown again: %s", qPrintable(d_->failure()));
    }

private:
    std::unique_ptr<e2e::XDisplay> d_;
    Window window_ = 0;
};

} // namespace

class TestWindowsFitReal : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void everyWindowWhole_data();
    void everyWindowWhole();
    void placedAgainWhenFramedInPlace();

    // The run on the test's display.
    void insideItsClientArea_data();
    void insideItsClientArea();
};

void TestWindowsFitReal::everyWindowWhole_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("windowManager");
    QTest::addColumn<QString>("panel"); // the edge of a desktop panel, if any
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        for (const bool wm : {false, true})
            QTest::addRow("%dx%d %s", size.width(), size.height(), wm ? "under openbox" : "no window manager")
                << size << wm << QString();
    }
    for (const char* edge : {"top", "left"})
        QTest::addRow("1024x768 under openbox, a panel at the %s", edge)
            << QSize(1024, 768) << true << QString::fromLatin1(edge);
}

void TestWindowsFitReal::everyWindowWhole()
{
    if (onTestDisplay())
        QSKIP("the run on the test's display");
    QFETCH(QSize, screen);
    QFETCH(bool, windowManager);
    QFETCH(QString, panel);
    e2e::XServer x;
    x.setScreenSize(screen);
    QVERIFY2(windowManager ? x.startWithWindowManager() : x.start(), qPrintable(x.failure()));
    DockPanel dock;
    if (!panel.isEmpty()) {
        QVERIFY(dock.put(x.display(), panel, screen));
        // The window manager has taken the panel's strip off the work area.
        const QRect left = DockPanel::leaves(panel, screen);
        QElapsedTimer asked;
        asked.start();
        QVERIFY2(e2e::waitUntil(
                     [&] {
                         if (netWorkArea(x.display()) == left)
                             return true;
                         if (asked.elapsed() > 1000) {
                             dock.showAgainIfHidden();
                             asked.restart();
                         }
                         return false;
                     },
                     e2e::kWindowWaitMs),
            qPrintable(describe(netWorkArea(x.display()).value_or(QRect()))));
    }

    const QString failure = e2e::runOnDisplay(x.display(), "insideItsClientArea",
        windowManager ? QStringList {QString::fromLatin1(kFramed)} : QStringList());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// A window manager may frame a window where it stands: the inside stays
// where the program put it, the frame is drawn around it, and the only news
// of it is the frame's extents on the window. A window at the work area's
// corner then has its title bar off the screen until it is placed again.
// The test's server runs no manager; the test frames the window itself.
void TestWindowsFitReal::placedAgainWhenFramedInPlace()
{
    if (!onTestDisplay()) {
        e2e::XServer x;
        QVERIFY2(x.start(), qPrintable(x.failure()));
        {
            // What a manager that tells the frame's extents announces.
            e2e::XDisplay d(x.display());
            QVERIFY(d);
            const Atom extents = XInternAtom(d.get(), "_NET_FRAME_EXTENTS", False);
            XChangeProperty(d.get(), d.root(), XInternAtom(d.get(), "_NET_SUPPORTED", False), XA_ATOM, 32,
                PropModeReplace, reinterpret_cast<const unsigned char*>(&extents), 1);
            QVERIFY2(d.sync(), qPrintable(d.failure()));
        }
        const QString failure = e2e::runOnDisplay(x.display(), "placedAgainWhenFramedInPlace", {});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }

    QWidget window;
    platform::DesignedForm design;
    platform::buildWindow(&window, design, QStringLiteral("frmFramed"), QStringLiteral("Framed"), {});
    // 300 x 200 pixels at the work area's corner.
    design.window().setRect(0, 0, 4500, 3000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString display = qEnvironmentVariable("DISPLAY");
    std::optional<OnTheServer> before;
    const QString shown = untilOnTheServer(
        &window, false, before, [](const OnTheServer& w) { return w.inside == QRect(0, 0, 300, 200); });
    QVERIFY2(shown.isEmpty(), qPrintable(QStringLiteral("not shown at the corner: ") + shown));

    {
        e2e::XDisplay d(display);
        QVERIFY(d);
        const long extents[4] = {4, 4, 24, 4}; // left, right, top, bottom
        XChangeProperty(d.get(), Window(window.winId()), XInternAtom(d.get(), "_NET_FRAME_EXTENTS", False),
            XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(extents), 4);
        QVERIFY2(d.sync(), qPrintable(d.failure()));
    }
    // The window goes in by the frame: the frame's corner at the work
    // area's, the inside as large as before.
    std::optional<OnTheServer> after;
    const QString placed = untilOnTheServer(
        &window, false, after, [](const OnTheServer& w) { return w.outside() == QRect(0, 0, 308, 228); });
    QVERIFY2(placed.isEmpty(),
        qPrintable(QStringLiteral("the window did not go in by its frame, to 0,0 308x228: ") + placed));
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
    const QString display = qEnvironmentVariable("DISPLAY");
    const bool managed = qEnvironmentVariableIsSet(kFramed);
    const bool framedByManager = managed && framed;
    std::optional<OnTheServer> onServer;
    if (framedByManager) {
        // The window manager frames the window after it is shown, as the
        // server tells it (Qt's copy of the frame can lag behind); the
        // window then places itself again.
        const QString framing = untilOnTheServer(
            w, managed, onServer, [](const OnTheServer& s) { return s.frame && !s.frame->isNull(); });
        QVERIFY2(framing.isEmpty(),
            qPrintable(QStringLiteral("the window manager never framed the window: ") + framing));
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
    // The work area as the window manager gives it out, origin and size;
    // the screen's own where no manager runs.
    const QRect area = netWorkArea(display).value_or(w->screen()->availableGeometry());
    if (framedByManager) {
        // The window with the frame the server has around it; placing it
        // again after the frame came takes a round with the manager.
        if (const QString placed = untilOnTheServer(
                w, managed, onServer, [&](const OnTheServer& s) { return area.contains(s.outside()); });
            !placed.isEmpty())
            faults << QStringLiteral("the window does not lie in the work area (%1): %2")
                          .arg(describe(area), placed);
    } else if (!area.contains(w->frameGeometry())) {
        faults << QStringLiteral("the window with its frame (%1) does not lie in the work area (%2)")
                      .arg(describe(w->frameGeometry()), describe(area));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

QTEST_MAIN(TestWindowsFitReal)
#include "tst_windows_fit_real.moc"
