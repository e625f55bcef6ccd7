#include "spots/needed_spots.h"

#include "spots/stand_in_calls.h"

namespace spots {

void MarkNeededSpots(QWidget*)
{
    standInCalls().append(QStringLiteral("MarkNeededSpots"));
}

} // namespace spots
