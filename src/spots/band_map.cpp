#include "spots/band_map.h"

namespace spots {

void SetBandMapScale(logbook::MainWindow&) { }

void DisplayBandMapLabels(logbook::MainWindow&) { }

} // namespace spots
