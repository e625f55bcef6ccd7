#pragma once
// The one thread yields and ends through here, so that tests can watch both.

#include <functional>

namespace platform {

// Lets the windows live during a wait: pending events are processed.
void doEvents();
// Replaces what doEvents does (tests); an empty function restores the default.
void setDoEventsHook(std::function<void()> hook);

// The same, but the operator's keys and clicks wait until the next full
// doEvents: a bounded wait on a playing sound lets timers and the sound's
// own events run without starting what a key would start.
void doEventsWithoutInput();
void setDoEventsWithoutInputHook(std::function<void()> hook);

// Waits while `busy` holds, yielding without input between short sleeps of
// the clock, but for at most `limitMs` of it: a sound that never reports its
// end must not hold the program for good. True when `busy` ended first.
bool waitWithoutInput(const std::function<bool()>& busy, int limitMs);

// Ends the program at once: no close handler, no unload step runs. In the
// real program this does not return; a test hook may record the call and
// return, so callers return right after calling it.
void endProgram(int code = 0);
void setEndProgramHook(std::function<void(int)> hook);

} // namespace platform
