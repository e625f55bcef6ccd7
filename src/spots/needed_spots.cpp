#include "spots/needed_spots.h"

namespace spots {

void MarkNeededSpots(logbook::MainWindow&) { }

} // namespace spots
