#include "spots/spot_windows.h"

#include "spots/stand_in_calls.h"

namespace spots {

PacketSpotfrm::PacketSpotfrm(QWidget* parent)
    : DoneDialog(parent, QStringLiteral("PacketSpotfrm"), QStringLiteral(" DX Spotting Setup"))
{
}

void PacketSpotfrm::Command3_Click()
{
    standInCalls().append(QStringLiteral("Command3_Click"));
}

SpectrumMap::SpectrumMap(QWidget* parent)
    : DoneDialog(parent, QStringLiteral("SpectrumMap"), QStringLiteral(" HF Spectrum Map"))
{
}

} // namespace spots
