#include "habitat/memory_prefault.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <system_error>

#include <sys/mman.h>

MemoryPrefault::MemoryPrefault(char* begin, char* end)
    : begin_(begin), chunks_(begin < end ? static_cast<std::size_t>(end - begin) / chunkBytes : 0) {
  assert(reinterpret_cast<std::uintptr_t>(begin) % chunkBytes == 0 &&
         reinterpret_cast<std::uintptr_t>(end) % chunkBytes == 0);
  if (chunks_ == 0) return;
  // A processor for each helper beside the writer's, whose own work comes first.
  const unsigned processors = std::thread::hardware_concurrency();
  const int helpers = processors == 0 ? 2 : std::clamp(static_cast<int>(processors) - 1, 0, mostHelpers);
  for (int i = 0; i < helpers; ++i) {
    try {
      helpers_[i] = std::thread([this] { populate(); });
    } catch (const std::system_error&) {
      break;  // the helpers already started, if any, go on; the writer faults the rest itself
    }
  }
  // Only now: a helper's populating holds the lock on the address space that starting the
  // next thread (the mapping of its stack) waits for.
  go_.store(true);
  go_.notify_all();
}

MemoryPrefault::~MemoryPrefault() {
  nextChunk_.store(chunks_);
  for (std::thread& helper : helpers_)
    if (helper.joinable()) helper.join();
}

void MemoryPrefault::populate() {
  go_.wait(false);
  for (std::size_t chunk = nextChunk_.fetch_add(1); chunk < chunks_; chunk = nextChunk_.fetch_add(1)) {
    // A system without MADV_POPULATE_WRITE, or without memory for it, leaves the faults to the
    // writer, whose own fault then fails or succeeds as it would have.
    if (madvise(begin_ + chunk * chunkBytes, chunkBytes, MADV_POPULATE_WRITE) != 0) return;
  }
}
