#include "spots/needed_spots.h"

#include "log/main_window.h"
#include "spots/spot_table.h"

#include <QAction>
#include <QWidget>

namespace spots {

NeededSpots::NeededSpots(logbook::MainWindow& main)
    : main_(main)
{
}

void NeededSpots::MarkNeededSpots()
{
    spotTable().SpotNeeded[kNewestSlot].clear();
    const QAction* colour = main_.widget()->findChild<QAction*>(QStringLiteral("mnuDXSpotsColor"));
    if (!colour || !colour->isChecked())
        return;
}

} // namespace spots
