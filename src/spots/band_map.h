#pragma once
// The main window's band map: a frequency scale for the current band under
// a line across the spot panel, and a label per spot above the line at the
// spot's frequency, showing its prefix in the colour of its age. A right
// click on a label tunes the rig to the spot and enters its call; any other
// click deletes the spot. Pointing at a label shows its details under the
// entry row.

#include "spots/map_scale.h"
#include "spots/spot_labels.h"
#include "spots/spot_table.h"

#include <QObject>
#include <QPointer>
#include <array>

class QLabel;
class QWidget;

namespace logbook {
class MainWindow;
}
namespace platform {
class Control;
}

namespace spots {

class Spots;

// The band map's frequency window (MHz) for a band text; both 0 for a band
// it does not know.
struct BandWindow {
    float low = 0, high = 0;
};
BandWindow bandMapWindow(const QString& band);

class BandMap : public QObject {
    Q_OBJECT
public:
    BandMap(logbook::MainWindow& main, Spots& spots);

    // True while the band-map panel lblDX is the spot area shown.
    bool isShown() const;
    // Sets the five scale captions for the current band, narrowed to the
    // spots in it.
    void SetBandMapScale();
    // Places, colours and shows the labels of the spots on the scale;
    // nothing while the band map is not shown.
    void DisplayBandMapLabels();
    // The same once the event being handled is over, however often it is
    // asked for until then: a read that brings many spots draws the map
    // once.
    void redrawSoon();

    void lblDXSpot_MouseDown(int index, Qt::MouseButton button);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Places and colours the labels of the spots inside the scale, newest
    // first, and marks those to be shown.
    void placeSpots(std::array<bool, kSpotSlots>& shown);

    logbook::MainWindow& main_;
    Spots& spots_;
    QPointer<QWidget> lblDX_;
    platform::Control* axis_ = nullptr;
    std::array<QLabel*, kScaleTicks> scaleLabels_ {};
    SpotLabels labels_;
    MapScale scale_;
};

} // namespace spots
