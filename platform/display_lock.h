#pragma once
// The one lock that keeps the two threads from drawing, presenting or running a statistics
// update at the same time. The simulation thread holds it through each drawing phase; a
// repaint holds it for its whole handling; the presenter holds it while it copies the
// window's surface. Never taken per pixel.
//
// It is fair: waiters get it in the order they asked. The simulation thread lets go between
// phases and asks again at once; with a plain mutex it would win most of those races and the
// presenter and repaints would wait for many phases.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

class FairLock {
public:
  void lock();
  void unlock();

private:
  std::mutex mutex_;
  std::condition_variable turn_;
  uint64_t nextTicket_ = 0;
  uint64_t serving_ = 0;
};

FairLock& displayLock();

}  // namespace platform
