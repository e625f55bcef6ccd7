/*
 * Holds the single program-wide spot table, and resets it.
 */
#include "spots/spot_table.h"

namespace spots {

namespace {
SpotTable theTable;
} // namespace

SpotTable& spotTable()
{
    return theTable;
}

void resetSpotTable()
{
    theTable = SpotTable {};
}

} // namespace spots
