#pragma once
// Memory freed after a burst of work (a flood of spots worked off) stays
// with the process unless it is handed back: the C library keeps the top of
// its heap for the next allocation, and a heap fragmented by a flood keeps
// much of it. Handing it back costs about a millisecond, so it is done once
// a burst is over, not after every piece of work.

namespace platform {

void releaseFreeMemory();

} // namespace platform
