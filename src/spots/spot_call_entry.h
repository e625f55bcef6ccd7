#pragma once
// What every spot action does to the entry row once it has picked a spot:
// the call field gets the focus and the spotted call, and a Tab follows, so
// that the entry row goes on as if the operator had typed the call.

#include <QString>
#include <Qt>
#include <optional>

namespace logbook {
struct MainView;
}

namespace spots {

// The Tab is handled before this returns, from the call field, so that the
// keys the operator typed behind the click follow it wherever it leads.
void enterSpottedCall(logbook::MainView& v, const QString& call);

class Spots;

// A mouse button pressed on a map's spot label of table slot `slot`: the
// right one tunes the rig to the spot (the table keeps it) and gives the
// spot's call to enter; any other deletes the spot (its frequency becomes 0)
// and gives nothing, and the map is to be redrawn.
std::optional<QString> spotLabelPressed(Spots& spots, int slot, Qt::MouseButton button);

} // namespace spots
