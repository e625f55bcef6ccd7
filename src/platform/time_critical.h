#pragma once
// Work whose timing is its result (Morse on the keying line) runs ahead of
// the machine's ordinary threads: the thread that does it is scheduled
// first-in first-out at the lowest real-time priority, so that a busy
// machine can neither wake it late nor take the processor from it in the
// middle of an element. Where the system refuses that (no permission for
// real-time scheduling) the thread goes on as it was, and only the timing
// suffers.

namespace platform {

// Puts the calling thread at that priority for the rest of its life: for a
// thread that does nothing but time-critical work and sleeps in between.
// False when the system refuses.
bool makeThisThreadTimeCritical();

// Whether the system grants real-time priority to this program at all
// (root, or a user with an rtprio allowance); asked once, on a thread of its
// own, and remembered.
bool realTimePriorityAvailable();

} // namespace platform
