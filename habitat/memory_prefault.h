#pragma once
// Faulting fresh memory in ahead of the thread that fills it. The first write to each page of
// fresh memory stops the writer in a page fault while the system finds the page and clears it;
// a builder that fills a hundred megabytes spends most of its time there, and how long varies
// severalfold from run to run. A MemoryPrefault has a few short-lived helper threads (one for
// each processor beside the writer's, four at most) ask the system for the pages of a range
// (MADV_POPULATE_WRITE), a huge page at a time from the front, while the writer fills it from
// the front as well. The helpers leave the first huge page to the writer, which is in it at
// once; the writer finds the later pages already there and faults on its own only those it
// overtakes.
//
// The helpers never read or write the range; they only ask the system to back it, which leaves
// what it holds alone (a fresh page reads as zero either way), so nothing the writer stores is
// touched. When no helper can be started, or the system cannot populate ahead, the writer
// faults every page itself, as it would without a MemoryPrefault.
//
// Thread: made and destroyed on the writer's thread; the range stays mapped writable until the
// destructor returns.
#include <array>
#include <atomic>
#include <cstddef>
#include <thread>

class MemoryPrefault {
public:
  static constexpr std::size_t chunkBytes = std::size_t{2} << 20;  // a huge page

  // Starts the helpers on [begin, end), both multiples of chunkBytes; an empty range starts none.
  MemoryPrefault(char* begin, char* end);
  // Tells the helpers to take no more of the range and waits for them.
  ~MemoryPrefault();
  MemoryPrefault(const MemoryPrefault&) = delete;
  MemoryPrefault& operator=(const MemoryPrefault&) = delete;

private:
  static constexpr int mostHelpers = 4;

  void populate();

  char* begin_;
  std::size_t chunks_;
  std::atomic<bool> go_{false};
  std::atomic<std::size_t> nextChunk_{1};  // the writer is in the first chunk already, faulting it
  std::array<std::thread, mostHelpers> helpers_;
};
