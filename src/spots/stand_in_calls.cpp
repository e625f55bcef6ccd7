/*
 * Holds one process-wide list of received calls, made on first use.
 */
#include "spots/stand_in_calls.h"

namespace spots {

QStringList& standInCalls()
{
    static QStringList calls;
    return calls;
}

} // namespace spots
