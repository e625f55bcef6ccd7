#pragma once
// The spot list of the real program as its X server's screen shows it, for
// the end-to-end tests that click its rows, and the steps that put it there:
// a telnet link saved in "PackSpot.txt" and the spotting window's Done.
// The list is taken only from a settled screen: a window that has just
// closed stays on the screen until the windows under it paint that place
// again, and the spotting window's text box is white text on navy too, so a
// click meant for a row could meet what it left behind.

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// After Qt's headers: it brings in the X library, whose names clash with Qt's.
#include "e2e/real_program.h"
#include "support/fake_cluster.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace e2e {

// "PackSpot.txt" of a station on the telnet cluster at `port`, its spots
// shown in the spot list or on the band map.
inline QByteArray telnetSettings(quint16 port, bool list)
{
    return "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n1\r\n\"N\"\r\n\"Telnet\"\r\n0\r\n1\r\n0\r\n"
        + QByteArray(list ? "#TRUE#" : "#FALSE#") + "\r\n\"03\"\r\n\"" + QByteArray::number(port)
        + "\"\r\n\"127.0.0.1\"\r\n";
}

// Ctrl+D and the spotting window's Done: the saved link opens and the spots
// are shown in the main window, which then has the keyboard. Done counts
// only once the spotting window itself is off the screen: another window
// closing meanwhile says nothing of it.
inline bool showSpots(const ProgramRun& run)
{
    const Operator& op = run.op();
    if (!op.focus(run.mainWindow()) || !op.keys({QStringLiteral("ctrl+d")}))
        return false;
    const QString spotting = run.waitForWindow(kSpottingWindow);
    if (spotting.isEmpty() || !op.focus(spotting))
        return false;
    return op.keys({QStringLiteral("alt+d")})
        && waitUntil([&] { return op.isShown(spotting) == Operator::Shown::No; }, kWindowWaitMs)
        && op.focus(run.mainWindow());
}

// `run` started polling `rig` through `cable` (begin-field option 1), its
// spots from `cluster` in the spot list or on the band map (`list`); "Time
// On" logged, so that a key in the exchange rings no reminder, the spots
// shown and `spots` of them sent. Empty when all went well, else the step
// that failed.
inline QString startOnSpots(ProgramRun& run, const RigCable& cable, testing::FakeRig& rig,
    const testing::FakeCluster& cluster, bool list, int spots)
{
    if (!cable.plugIn(rig))
        return QStringLiteral("the rig could not be plugged in");
    rig.answerInBackground();
    cable.installIn(run);
    run.files[QStringLiteral("PackSpot.txt")] = telnetSettings(cluster.port(), list);
    if (const QString started = run.start(1); !started.isEmpty())
        return started;
    if (!answersMore(rig, 2))
        return QStringLiteral("the rig was not polled") + run.ended();
    if (!run.op().keys({QStringLiteral("alt+l")})
        || !waitUntil(
            [&] { return QFileInfo(run.file(QStringLiteral("nsonoff.txt"))).size() > 0; }, kLogWaitMs))
        return QStringLiteral("\"Time On\" was not logged") + run.ended();
    if (!showSpots(run))
        return QStringLiteral("the spots were not shown") + run.ended();
    if (!waitUntil([&] { return cluster.sent() >= spots; }, kLogWaitMs))
        return QStringLiteral("the cluster sent %1 spots").arg(cluster.sent()) + run.ended();
    return {};
}

constexpr QRgb kNavy = 0x000080;
constexpr QRgb kWhite = 0xFFFFFF;

// The screen as it stands, pixel by pixel.
class ScreenShot {
public:
    // An empty shot, where nothing is found, when the screen could not be
    // read: a test that looks for something tells it missing.
    explicit ScreenShot(const QString& display)
    {
        XDisplay d(display);
        XWindowAttributes a {};
        XImage* image = d && XGetWindowAttributes(d.get(), d.root(), &a)
            ? XGetImage(d.get(), d.root(), 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap)
            : nullptr;
        if (!d.sync())
            qWarning("the screen was not read: %s", qPrintable(d.failure()));
        if (!image)
            return;
        image_ = QImage(a.width, a.height, QImage::Format_RGB32);
        for (int y = 0; y < a.height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
            for (int x = 0; x < a.width; ++x)
                line[x] = QRgb(XGetPixel(image, x, y) & 0xFFFFFF);
        }
        XDestroyImage(image);
    }
    // A picture of a screen.
    explicit ScreenShot(QImage picture)
        : image_(std::move(picture).convertToFormat(QImage::Format_RGB32))
    {
    }

    QRgb at(int x, int y) const
    {
        return reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x] & 0xFFFFFF;
    }
    QRect size() const { return image_.rect(); }
    bool save(const QString& path) const { return image_.save(path); }

    // The smallest rectangle holding every pixel of `colour` inside
    // `within` (the whole screen when empty); empty when there is none.
    QRect boundsOf(QRgb colour, QRect within = {}) const
    {
        QRect found;
        forEach(within, [&](int x, int y) {
            if (at(x, y) == colour)
                found |= QRect(x, y, 1, 1);
        });
        return found;
    }

    // The first pixel of `colour` inside `within`, row by row; null when
    // there is none.
    QPoint first(QRgb colour, QRect within) const
    {
        QPoint found;
        forEach(within, [&](int x, int y) {
            if (found.isNull() && at(x, y) == colour)
                found = QPoint(x, y);
        });
        return found;
    }

    // The rows of `within` that hold a pixel of `colour`, as runs of
    // adjacent rows (lines of text), top down.
    QList<QPair<int, int>> rowRuns(QRgb colour, QRect within) const
    {
        QList<QPair<int, int>> runs;
        within &= size();
        for (int y = within.top(); y <= within.bottom(); ++y) {
            bool any = false;
            for (int x = within.left(); x <= within.right() && !any; ++x)
                any = at(x, y) == colour;
            if (!any)
                continue;
            if (!runs.isEmpty() && runs.last().second == y - 1)
                runs.last().second = y;
            else
                runs.append({y, y});
        }
        return runs;
    }

private:
    template<typename Visit> void forEach(QRect within, Visit&& visit) const
    {
        within = within.isEmpty() ? size() : within & size();
        for (int y = within.top(); y <= within.bottom(); ++y) {
            for (int x = within.left(); x <= within.right(); ++x)
                visit(x, y);
        }
    }

    QImage image_;
};

// White text on navy: navy, white, or the two blended at a letter's edge.
inline bool inkOnNavy(QRgb p)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    return r == g && std::abs(b - (128 + r * 127 / 255)) <= 2;
}

// Where the spot list stands on a screen, or why it was not taken.
struct SpotList {
    // The list's navy, its header not part of it.
    QRect bounds;
    // The runs of lines there that hold white (its rows of text), top down.
    QList<QPair<int, int>> rows;
    QString refused;

    bool found() const { return refused.isEmpty(); }
    bool operator==(const SpotList&) const = default;
};

// The spot list is the one area of white text on navy in the main window
// (`mainWindow`, on the screen), a rectangle with no other window of the
// program (`others`) over it, and with rows of text. Its header, in a blue
// of its own, is not part of it. A window that has just closed stays on the
// screen until the windows under it paint that place again, and the
// spotting window's text box is white text on navy too: a second such area,
// one that is no rectangle, or navy elsewhere in the main window than the
// list and the corners of its header is refused, with what was seen, and so
// is a list that another window covers.
inline SpotList findSpotList(const ScreenShot& screen, const QRect& mainWindow, const QList<QRect>& others)
{
    const QRect within = mainWindow & screen.size();
    if (within.isEmpty())
        return {{}, {},
            QStringLiteral("the screen or the main window (%1) could not be read").arg(describe(mainWindow))};
    // Areas of navy rows running the same width, top down.
    QList<QRect> areas;
    QStringList mixed;
    // A row as wide as the area above it and this close below it goes on
    // it: a row of the list drawn in a colour of its own (a picked row)
    // would leave a gap in it.
    constexpr int kLargestGap = 40;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        int left = -1, right = -1, navy = 0;
        for (int x = within.left(); x <= within.right(); ++x) {
            if (screen.at(x, y) != kNavy)
                continue;
            left = left < 0 ? x : left;
            right = x;
            ++navy;
        }
        // A row of a few navy pixels (a narrow corner of the list's header,
        // or what a closed window left) is no row of text on navy; where
        // such pixels stand is looked at once the list is found.
        constexpr int kNarrowest = 32;
        if (right - left + 1 < kNarrowest || 2 * navy < right - left + 1)
            continue;
        bool clean = true;
        for (int x = left; x <= right && clean; ++x)
            clean = inkOnNavy(screen.at(x, y));
        if (!clean) {
            // Navy beside something else: two areas side by side.
            if (mixed.size() < 3)
                mixed << QString::number(y);
            continue;
        }
        const QRect row(left, y, right - left + 1, 1);
        if (!areas.isEmpty() && areas.last().left() == row.left() && areas.last().right() == row.right()
            && y - areas.last().bottom() <= kLargestGap)
            areas.last() |= row;
        else
            areas.append(row);
    }
    if (!mixed.isEmpty())
        return {{}, {},
            QStringLiteral("navy beside other colours on the rows at y %1 of the main window (%2): more than "
                           "one area of white on navy, a window closed a moment ago among them")
                .arg(mixed.join(QStringLiteral(", ")), describe(mainWindow))};
    // The header's sections may end short of the list's width, and past
    // the last one the list's navy shows: a corner of navy on the lines just
    // above the list, up to its right edge, is no area of its own.
    const QList<QRect> all = areas;
    areas.removeIf([&](const QRect& a) {
        return std::any_of(all.cbegin(), all.cend(), [&](const QRect& below) {
            return a.bottom() + 1 == below.top() && a.right() == below.right() && a.left() > below.left();
        });
    });
    if (areas.isEmpty())
        return {{}, {},
            QStringLiteral("no white text on navy in the main window (%1)").arg(describe(mainWindow))};
    if (areas.size() > 1) {
        QStringList seen;
        for (const QRect& a : areas)
            seen << describe(a);
        return {{}, {},
            QStringLiteral("%1 areas of white text on navy in the main window (%2): %3; a window closed a "
                           "moment ago may still be on the screen")
                .arg(areas.size())
                .arg(describe(mainWindow), seen.join(QStringLiteral(", ")))};
    }
    const QRect list = areas.first();
    // Navy too scattered to make rows (a closed window's last few pixels)
    // beside or below the list, or above its header.
    const QRect navy = screen.boundsOf(kNavy, within);
    if (!list.adjusted(0, -kLargestGap, 0, 0).contains(navy))
        return {{}, {},
            QStringLiteral("navy at %1 in the main window (%2), beyond the spot list at %3: a window closed "
                           "a moment ago may still be on the screen")
                .arg(describe(navy), describe(mainWindow), describe(list))};
    for (const QRect& other : others) {
        if (other.intersects(list))
            return {{}, {},
                QStringLiteral("a window of the program (%1) stands over the spot list (%2)")
                    .arg(describe(other), describe(list))};
    }
    const auto rows = screen.rowRuns(kWhite, list.adjusted(2, 2, -2, -2));
    if (rows.isEmpty())
        return {list, {}, QStringLiteral("the spot list at %1 has no rows").arg(describe(list))};
    return {list, rows, {}};
}

// The place to click on row `row` (from 0) of `list`, in the left part of
// the row; null when the list shows no such row.
inline QPoint spotRowPoint(const SpotList& list, int row)
{
    if (!list.found() || row >= list.rows.size())
        return {};
    return QPoint(
        list.bounds.left() + list.bounds.width() / 8, (list.rows[row].first + list.rows[row].second) / 2);
}

// Where the program's windows other than the main window stand on the
// screen: its menus and dialogs, and windows still closing.
inline QList<QRect> otherWindows(const ProgramRun& run)
{
    QList<QRect> out;
    for (const QString& window : run.shownWindows()) {
        if (window != run.mainWindow())
            out << run.op().windowGeometry(window);
    }
    return out;
}

// Pictures of the screen taken one after another show the same spot list
// for this long before it counts as settled.
constexpr int kSettledApartMs = 300;

// The spot list of `run`'s main window, looked for once a round of the
// caller's wait, and taken only from a settled screen: found the same (in
// the same place, with the same rows) on every picture for kSettledApartMs,
// while the program showed no window but its main window. A window in front
// of the list hides it, and an open menu anywhere takes the click meant for
// a row.
class SettledSpotList {
public:
    SettledSpotList(const ProgramRun& run, QString display)
        : run_(run)
        , display_(std::move(display))
    {
    }

    // One more picture of the screen; true when the list has settled.
    bool look()
    {
        const QList<QRect> others = otherWindows(run_);
        SpotList now
            = findSpotList(ScreenShot(display_), run_.op().windowGeometry(run_.mainWindow()), others);
        if (now.found() && !others.isEmpty()) {
            QStringList at;
            for (const QRect& r : others)
                at << describe(r);
            now.refused = QStringLiteral("the program shows windows at %1 besides the main window")
                              .arg(at.join(QStringLiteral(", ")));
        }
        settled_ = now.found() && now == seen_ && since_.elapsed() >= kSettledApartMs;
        if (!(now == seen_)) {
            seen_ = std::move(now);
            since_.start();
        }
        return settled_;
    }

    bool settled() const { return settled_; }
    // The list as the last picture showed it, or why it was not taken.
    const SpotList& list() const { return seen_; }
    // Why the list has not settled: what the last picture showed instead,
    // or that the list was seen but kept changing.
    QString why() const { return seen_.found() ? QStringLiteral("it kept changing") : seen_.refused; }

private:
    const ProgramRun& run_;
    QString display_;
    SpotList seen_ {{}, {}, QStringLiteral("not looked for")};
    QElapsedTimer since_;
    bool settled_ = false;
};

} // namespace e2e
