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

// Ends the program at once: no close handler, no unload step runs, only the
// end steps below. In the real program this does not return; a test hook may
// record the call and return, so callers return right after calling it.
void endProgram(int code = 0);
void setEndProgramHook(std::function<void(int)> hook);

// Steps that must run however the program ends, before it goes: a key or a
// push-to-talk line let up, a keyer device told to drop what it holds. Each
// belongs to an owner, which takes it back before it goes itself; a step
// must be quick and must not ask the operator anything. endProgram and the
// end on an exit signal (platform/exit_signals.h) run them, in the order
// they were added.
void addEndStep(const void* owner, std::function<void()> step);
void removeEndStep(const void* owner);
void runEndSteps();

} // namespace platform
