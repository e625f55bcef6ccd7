#pragma once
// The main window's band map. Stand-ins until spotting is built: the map is
// hidden and holds no spot, so there is nothing to scale or draw.

namespace logbook {
class MainWindow;
}

namespace spots {

// Sets the band map's frequency scale for the current band.
void SetBandMapScale(logbook::MainWindow& main);
// Redraws the spot labels on the band map.
void DisplayBandMapLabels(logbook::MainWindow& main);

} // namespace spots
