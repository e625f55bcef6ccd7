// A log fixture of a test that links the spotting starts with an empty spot
// table. Nothing calls into this file: the build keeps it in each such test
// by its symbol.

#include "spots/spot_table.h"
#include "support/log_fixture.h"

extern "C" const bool quenda_test_spots_reset = testing::addStateReset(&spots::resetSpotTable);
