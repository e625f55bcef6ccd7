#pragma once
// The spot area along the bottom of the main window: made, switched between
// the spot list and the band map, or taken away again when the spotting
// window's Done is pressed. Making it squeezes the main window's controls to
// nine tenths of their height and of their distance from the top and puts
// the area in the strip that frees; taking it away stretches them back.
// Also the spot list's rows as spots come, and the mouse on the area: a
// click on a listed spot tunes the rig to it and enters its call; a click on
// the band map's background opens the spotting window; a double click on
// either opens the spectrum map.

#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>

namespace logbook {
class MainWindow;
}

namespace spots {

class Spots;

class SpotPanel : public QObject {
    Q_OBJECT
public:
    // The squeeze and its stretch back. The stretch is not exactly the
    // inverse: a squeezed and stretched control keeps 0.99999999 of its
    // height and top.
    static constexpr double kSqueeze = 0.9;
    static constexpr double kStretch = 1.1111111;
    // Where the hidden spot-area controls are parked (twips from the top):
    // above every control, so a later squeeze never counts them.
    static constexpr double kParkTop = 1000;

    SpotPanel(logbook::MainWindow& main, Spots& spots);

    // `link` is the spotting window's chosen link ("None" or empty: no
    // spotting), `list` true for the spot list and false for the band map.
    void PacketResize(const QString& link, bool list);

    // Puts spots that came one after another, the oldest first, at the top
    // of the list.
    void addListRows(const std::deque<QStringList>& rows);

    void txtDX_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool shown(const char* name) const;
    void showBandMapControls(bool on);
    bool scaleVertically(double factor, double* lowestBottom);
    bool createArea(bool list);
    void removeArea();

    logbook::MainWindow& main_;
    Spots& spots_;
};

} // namespace spots
