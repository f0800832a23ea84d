#include "platform/message_queue.h"

#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <deque>
#include <mutex>

namespace platform::messages {
namespace {

// A POSIX semaphore, since posting it is safe inside a signal handler where a condition
// variable is not. Its count may run ahead of the queue; a spare wake-up only makes the
// waiter look once more.
struct Queue {
  Queue() { sem_init(&wakeUps, 0, 0); }

  std::mutex mutex;
  std::deque<MSG> messages;
  sem_t wakeUps;
};

Queue& queue() {
  static Queue* instance = new Queue;  // never destroyed: a late post must find it
  return *instance;
}

std::atomic<int> signalsCaught{0};
std::atomic<bool> anySignalCaught{false};

void onTerminationSignal(int) {
  signalsCaught.fetch_add(1, std::memory_order_relaxed);
  anySignalCaught.store(true, std::memory_order_relaxed);
  sem_post(&queue().wakeUps);
}

}  // namespace

void post(const MSG& message) {
  Queue& q = queue();
  {
    std::lock_guard lock(q.mutex);
    q.messages.push_back(message);
  }
  sem_post(&q.wakeUps);
}

bool take(MSG& message) {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  if (q.messages.empty()) return false;
  message = q.messages.front();
  q.messages.pop_front();
  return true;
}

void wait() {
  while (sem_wait(&queue().wakeUps) != 0 && errno == EINTR) {
  }
}

void wake() { sem_post(&queue().wakeUps); }

void catchTerminationSignals() {
  queue();  // made before any signal can need it
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool terminationSignalled() { return anySignalCaught.load(std::memory_order_relaxed); }

void requestEnd() { anySignalCaught.store(true, std::memory_order_relaxed); }

bool takeTerminationSignal() { return signalsCaught.exchange(0, std::memory_order_relaxed) > 0; }

void clear() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  q.messages.clear();
  while (sem_trywait(&q.wakeUps) == 0) {
  }
  signalsCaught.store(0);
  anySignalCaught.store(false);
}

}  // namespace platform::messages
