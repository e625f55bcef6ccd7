#pragma once
// What every spot action does to the entry row once it has picked a spot:
// the call field gets the focus and the spotted call, and a Tab follows, so
// that the entry row goes on as if the operator had typed the call.

#include <QString>

namespace logbook {
struct MainView;
}

namespace spots {

// The Tab is queued: the entry row handles it after the caller returns, in
// whichever field then has the focus (the call field, unless the caller
// moves it).
void enterSpottedCall(logbook::MainView& v, const QString& call);

} // namespace spots
