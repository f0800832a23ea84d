// KERNEL: threads, the process end and the calendar clock.
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/kernel.h"
#include "platform/win32.h"

namespace {

// Shared by the handle and the running thread, so that closing the handle early leaves the
// thread's end something to report to.
struct ThreadState {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::thread thread;
};

// Open handles; each stays valid until CloseHandle.
struct Handles {
  std::mutex mutex;
  std::unordered_map<HANDLE, std::shared_ptr<ThreadState>> threads;
  DWORD lastId = 0;
};

Handles& handles() {
  static auto* instance = new Handles;  // never destroyed: threads may outlive main's return
  return *instance;
}

std::shared_ptr<ThreadState> findThread(HANDLE handle) {
  Handles& all = handles();
  std::lock_guard lock(all.mutex);
  auto found = all.threads.find(handle);
  return found != all.threads.end() ? found->second : nullptr;
}

}  // namespace

HANDLE CreateThread(SECURITY_ATTRIBUTES*, size_t, LPTHREAD_START_ROUTINE start, void* parameter, DWORD,
                    DWORD* threadId) {
  if (start == nullptr) return nullptr;
  auto state = std::make_shared<ThreadState>();
  Handles& all = handles();
  std::lock_guard lock(all.mutex);
  // The thread runs at once; it cannot reach its end report before `thread` is set, since
  // that report takes the state's mutex, which is free, and does not touch `thread`.
  try {
    state->thread = std::thread([state, start, parameter] {
      start(parameter);
      std::lock_guard ending(state->mutex);
      state->done = true;
      state->ended.notify_all();
    });
  } catch (const std::system_error&) {
    return nullptr;  // no thread could be had (a process limit): callers test for null
  }
  HANDLE handle = state.get();
  all.threads.emplace(handle, std::move(state));
  if (threadId != nullptr) *threadId = ++all.lastId;
  return handle;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  std::shared_ptr<ThreadState> state = findThread(handle);
  if (state == nullptr || state->thread.get_id() == std::this_thread::get_id()) return WAIT_FAILED;
  std::unique_lock lock(state->mutex);
  auto done = [&] { return state->done; };
  if (milliseconds == INFINITE)
    state->ended.wait(lock, done);
  else if (!state->ended.wait_for(lock, std::chrono::milliseconds(milliseconds), done))
    return WAIT_TIMEOUT;
  // Its procedure has returned; joining only lets the thread finish leaving.
  if (state->thread.joinable()) state->thread.join();
  return WAIT_OBJECT_0;
}

bool platform::waitForStartedThreads(DWORD milliseconds) {
  std::vector<std::shared_ptr<ThreadState>> running;
  {
    Handles& all = handles();
    std::lock_guard lock(all.mutex);
    for (const auto& [handle, state] : all.threads) running.push_back(state);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (const auto& state : running) {
    std::unique_lock lock(state->mutex);
    if (!state->ended.wait_until(lock, deadline, [&] { return state->done; })) return false;
    // Its procedure has returned; joining lets it finish leaving before the process ends.
    if (state->thread.joinable()) state->thread.join();
  }
  return true;
}

BOOL CloseHandle(HANDLE handle) {
  std::shared_ptr<ThreadState> state;
  {
    Handles& all = handles();
    std::lock_guard lock(all.mutex);
    auto found = all.threads.find(handle);
    if (found == all.threads.end()) return FALSE;
    state = std::move(found->second);
    all.threads.erase(found);
  }
  std::lock_guard lock(state->mutex);
  if (state->thread.joinable()) state->thread.detach();
  return TRUE;
}

void ExitProcess(UINT exitCode) {
  std::cout.flush();
  std::clog.flush();
  std::fflush(nullptr);
  _exit(static_cast<int>(exitCode));
}

int64_t _time64(int64_t* result) {
  int64_t now = static_cast<int64_t>(std::time(nullptr));
  if (result != nullptr) *result = now;
  return now;
}
