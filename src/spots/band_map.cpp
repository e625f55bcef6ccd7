#include "spots/band_map.h"

#include "log/main_window.h"
#include "platform/forms.h"

namespace spots {

BandMap::BandMap(logbook::MainWindow& main)
    : main_(main)
{
}

bool BandMap::isShown() const
{
    QWidget* panel = main_.design().widget(QStringLiteral("lblDX"));
    return panel && panel->isVisibleTo(main_.widget());
}

void BandMap::SetBandMapScale() { }

void BandMap::DisplayBandMapLabels() { }

} // namespace spots
