#include "platform/display_lock.h"

namespace platform {

void FairLock::lock() {
  std::unique_lock<std::mutex> guard(mutex_);
  const uint64_t ticket = nextTicket_++;
  turn_.wait(guard, [&] { return serving_ == ticket; });
}

void FairLock::unlock() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    ++serving_;
  }
  turn_.notify_all();
}

FairLock& displayLock() {
  static auto* lock = new FairLock;  // never destroyed: ExitProcess may leave it held
  return *lock;
}

}  // namespace platform
