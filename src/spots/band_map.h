#pragma once
// The main window's band map: a frequency scale for the current band and a
// label per spot along it. Stand-ins until the band map is drawn: its
// labels carry no spot yet, so there is nothing to scale or place.

#include <QPointer>

class QWidget;

namespace logbook {
class MainWindow;
}

namespace spots {

class BandMap {
public:
    explicit BandMap(logbook::MainWindow& main);

    // True while the band-map panel lblDX is the spot area shown.
    bool isShown() const;
    // Sets the band map's frequency scale for the current band.
    void SetBandMapScale();
    // Redraws the spot labels; nothing while the band map is not shown.
    void DisplayBandMapLabels();

private:
    logbook::MainWindow& main_;
    QPointer<QWidget> lblDX_;
};

} // namespace spots
