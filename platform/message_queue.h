#pragma once
// The interface thread's queue of posted messages, and the wake-up that a blocked GetMessageA
// waits on. Any thread may post or wake; only the interface thread takes and waits.
//
// SIGINT and SIGTERM (when no real display handles them) only raise a flag and wake the
// waiter, since a signal handler may do nothing more; GetMessageA turns the flag into a close
// request on the interface thread.
#include "platform/win32.h"

namespace platform::messages {

// Appends the message; takes the queue's own lock, a leaf lock.
void post(const MSG& message);
// Removes the oldest message into `message`; false when the queue is empty.
bool take(MSG& message);
// Blocks until something was posted, a wake-up was made or a signal came.
void wait();
// Ends a wait() in progress or the next one, from any thread (not from a signal handler).
void wake();

// Installs the SIGINT and SIGTERM handlers. The program does so before any static object of
// its own is made, so that a signal at any moment of its start-up ends it in order.
void catchTerminationSignals();
// True when a signal was caught since the last call.
bool takeTerminationSignal();
// True once any signal was caught (until clear): the generation loop stops on it at its next
// phase boundary, without waiting for the interface thread to close the window.
bool terminationSignalled();

// Asks the generation loop to end at its next phase boundary as a caught signal does, for an
// end that does not come through the window (the display was lost). Any thread.
void requestEnd();

// Drops every queued message, wake-up and caught signal.
void clear();

}  // namespace platform::messages
