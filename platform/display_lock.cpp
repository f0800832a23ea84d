#include "platform/display_lock.h"

namespace platform {

std::mutex& displayLock() {
  static auto* lock = new std::mutex;  // never destroyed: ExitProcess may leave it held
  return *lock;
}

}  // namespace platform
