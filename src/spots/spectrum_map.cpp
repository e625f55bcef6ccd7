#include "spots/spectrum_map.h"

#include "log/main_window.h"

namespace spots {

SpectrumMap::SpectrumMap(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("SpectrumMap"), QStringLiteral(" HF Spectrum Map"))
{
}

void SpectrumMap::BandMapLabelDisplay() { }

} // namespace spots
