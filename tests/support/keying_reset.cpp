// A log fixture of a test that links the keying starts it afresh. Nothing
// calls into this file: the build keeps it in each such test by its symbol.

#include "keying/keying_state.h"
#include "support/log_fixture.h"

extern "C" const bool quenda_test_keying_reset = testing::addStateReset(&keying::resetKeyingState);
