#pragma once
// Waits for a sign that what could still happen has had its turn, instead of
// a fixed time that a loaded machine may not give: a check that nothing more
// happened then proves something however slow the machine is.

namespace testing {

// Lets every event already posted run, and the events they post in turn, a
// few levels down: work a handler defers to the event queue (a queued
// signal, a single-shot timer of 0 ms) has run by then.
[[nodiscard]] bool runPostedEvents(int levels = 3);

// Lets events run until a marker timer started now has fired, a little after
// `ms`: a timer started before it and due within `ms` (a time limit, an
// interval that should have been stopped) has had its turn by then.
[[nodiscard]] bool letTimersDueWithin(int ms);

} // namespace testing
