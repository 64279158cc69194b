#pragma once
// How many threads a job split over threads should use: the processors this
// program may run on, less those other programs keep busy right now. On a
// busy machine more threads only share the same processor time and add
// their overhead to it.

namespace kz {

// The processors this program may run on (at least 1).
unsigned UsableProcessors();

// Of them, those no other runnable thread is waiting for at this moment (at
// least 1).
unsigned IdleProcessors();

}  // namespace kz
