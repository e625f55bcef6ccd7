#pragma once
// Needed-section marking: the sections still to work that a DX spot names
// are shown in green on the main window's section grid. A stand-in until
// spotting is built: no spot is held, so nothing is marked.

namespace logbook {
class MainWindow;
}

namespace spots {

// Marks from the spots held, while the main window's item "Color &Needed DX
// Spots Green" is ticked; does nothing while it is not.
void MarkNeededSpots(logbook::MainWindow& main);

} // namespace spots
