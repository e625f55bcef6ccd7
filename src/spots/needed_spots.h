#pragma once
// Needed sections on the main window's section grid. The sections still to
// work that a recent spot names turn green, and the newest spot is marked
// "Needed!" (and announced, when the audio alert is on) when it names one.
// A click on a section label puts the section into the entry row and tunes
// to the newest spot naming it; hovering shows the section's contacts per
// band and its newest spot, and moving over the bare window clears that.
//
// A spot names a section when its stored comment holds the abbreviation
// with a blank on each side: the spotter's words and the tag the call's
// prefix gave, each framed by blanks.

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

class QAction;
class QWidget;

namespace logbook {
class MainWindow;
struct ContactLog;
} // namespace logbook

namespace spots {

class Spots;
struct SpotTable;

// The four sections of Ontario (ONN, ONS, ONE, GTA): a spot tagged with the
// province, " ON ", names each of them.
bool isOntarioSection(const QString& abbr);

// The newest slot (49 down to 0) whose comment names the section; -1 for
// none. `liveOnly` passes over spots deleted from a map (frequency 0).
int newestSpotNaming(const SpotTable& table, const QString& abbr, bool liveOnly = false);

// The section's contacts on 160, 80, 40, 20, 15 and 10 m, in that order;
// a contact on any other band counts nowhere.
std::array<int, 6> sectionBandCounts(const logbook::ContactLog& log, const QString& abbr);

// A spot's frequency as the grid's texts show it: the shortest decimal that
// gives back the single-precision value ("14.025").
QString plainFrequencyText(float mhz);

class NeededSpots : public QObject {
    Q_OBJECT
public:
    // Watches the grid labels and the bare window for the mouse.
    NeededSpots(logbook::MainWindow& main, Spots& spots);

    // Marks from the spots held while the main window's item "Color &Needed
    // DX Spots Green" is ticked; only clears the newest spot's mark while it
    // is not. It does not yield: the spot intake runs it in the middle of
    // filing a spot.
    void MarkNeededSpots();

    // The mouse on grid label s (1..83) and over the bare window.
    void Label10_MouseDown(int s);
    void Label10_MouseMove(int s);
    void Form_MouseMove();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int gridIndexOf(const QObject* watched) const;

    logbook::MainWindow& main_;
    Spots& spots_;
    // "Color &Needed DX Spots Green": its tick switches the marking on.
    QPointer<QAction> mnuDXSpotsColor_;
    // The window's surface, behind every control.
    QPointer<QWidget> surface_;
};

} // namespace spots
