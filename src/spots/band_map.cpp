#include "spots/band_map.h"

#include "log/main_window.h"
#include "platform/forms.h"

namespace spots {

BandMap::BandMap(logbook::MainWindow& main)
    : main_(main)
    , lblDX_(main.design().widget(QStringLiteral("lblDX")))
{
}

bool BandMap::isShown() const
{
    return lblDX_ && lblDX_->isVisibleTo(main_.widget());
}

void BandMap::SetBandMapScale() { }

void BandMap::DisplayBandMapLabels() { }

} // namespace spots
