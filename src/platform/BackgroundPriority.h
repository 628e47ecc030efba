#pragma once

namespace kzm {

// Lowers the priority of the calling thread below the window's: work on a
// background thread (map titles, pictures, the game finder) then takes a core
// the window wants only when the window does not want it. Qt's own thread
// priorities do nothing on Linux for ordinary threads (the scheduler has one
// level), so this uses the thread's nice value there and the thread priority
// on Windows. Threads of a pool keep the lowered priority for later tasks,
// so call it only on threads that do background work alone.
void lowerThisThreadsPriority();

} // namespace kzm
