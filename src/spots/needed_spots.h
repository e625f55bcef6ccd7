#pragma once
// Needed-section marking: the sections still to work that a DX spot names
// are shown in green on the main window's section grid, and the newest spot
// is marked "Needed!" when it names one. Until the marking passes are
// built, the newest spot is never marked.

#include <QPointer>

class QAction;

namespace logbook {
class MainWindow;
}

namespace spots {

class NeededSpots {
public:
    explicit NeededSpots(logbook::MainWindow& main);

    // Marks from the spots held while the main window's item "Color &Needed
    // DX Spots Green" is ticked; only clears the newest spot's mark while it
    // is not.
    void MarkNeededSpots();

private:
    logbook::MainWindow& main_;
    // "Color &Needed DX Spots Green": its tick switches the marking on.
    QPointer<QAction> mnuDXSpotsColor_;
};

} // namespace spots
