#pragma once
// The one lock that keeps the two threads from drawing, presenting or running a statistics
// update at the same time. The simulation thread holds it through each drawing phase; a
// repaint holds it for its whole handling; the presenter holds it while it copies the
// window's surface. Never taken per pixel.
#include <mutex>

namespace platform {
std::mutex& displayLock();
}
