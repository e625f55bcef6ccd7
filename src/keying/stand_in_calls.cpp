/*
 * Keeps one list of calls, shared by the whole program through one function.
 */
#include "keying/stand_in_calls.h"

namespace keying {

QStringList& standInCalls()
{
    // Created empty on the first call; every later call returns this same list.
    static QStringList calls;
    return calls;
}

} // namespace keying
