#include "spots/needed_spots.h"

#include "log/main_window.h"
#include "spots/spot_table.h"

#include <QAction>
#include <QWidget>

namespace spots {

NeededSpots::NeededSpots(logbook::MainWindow& main)
    : main_(main)
    , mnuDXSpotsColor_(main.widget()->findChild<QAction*>(QStringLiteral("mnuDXSpotsColor")))
{
}

void NeededSpots::MarkNeededSpots()
{
    spotTable().SpotNeeded[kNewestSlot].clear();
    if (!mnuDXSpotsColor_ || !mnuDXSpotsColor_->isChecked())
        return;
}

} // namespace spots
