/*
 * Builds the spotting setup window and the spectrum map as Done dialogs over the main window's
 * widget, each with its object name and caption.
 */
#include "spots/spot_windows.h"

#include "log/main_window.h"

namespace spots {

PacketSpotfrm::PacketSpotfrm(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("PacketSpotfrm"), QStringLiteral(" DX Spotting Setup"))
{
}

void PacketSpotfrm::Command3_Click() { }

SpectrumMap::SpectrumMap(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("SpectrumMap"), QStringLiteral(" HF Spectrum Map"))
{
}

} // namespace spots
