#include "spots/band_map.h"

namespace spots {

namespace {
BandMapCalls calls;
}

BandMapCalls& bandMapCalls()
{
    return calls;
}

void SetBandMapScale()
{
    ++calls.SetBandMapScale;
}
void DisplayBandMapLabels()
{
    ++calls.DisplayBandMapLabels;
}

} // namespace spots
