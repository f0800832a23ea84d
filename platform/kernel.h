#pragma once
// What the layer's own parts need of its threads beyond the Windows calls in win32.h.
#include "platform/win32.h"

namespace platform {

// Waits until every thread that CreateThread started and whose handle is still open has
// returned from its procedure, for at most `milliseconds`; true when all have. Not from one
// of those threads.
bool waitForStartedThreads(DWORD milliseconds);

}  // namespace platform
