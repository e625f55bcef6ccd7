#pragma once
// The main window's band map. Stand-ins until spotting is built: they count
// their calls so that the band selection can be seen to ask for them.

namespace spots {

// Sets the band map's frequency scale for the current band.
void SetBandMapScale();
// Redraws the spot labels on the band map.
void DisplayBandMapLabels();

struct BandMapCalls {
    int SetBandMapScale = 0;
    int DisplayBandMapLabels = 0;
};
BandMapCalls& bandMapCalls();

} // namespace spots
