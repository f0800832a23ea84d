#include "habitat/memory_prefault.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t chunk = MemoryPrefault::chunkBytes;

// A writable anonymous range of `chunks` chunks, aligned to a chunk, unmapped at the end.
class FreshRange {
public:
  explicit FreshRange(std::size_t chunks) : bytes_(chunks * chunk) {
    mapping_ = mmap(nullptr, bytes_ + chunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) mapping_ = nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(mapping_);
    begin_ = reinterpret_cast<char*>((address + chunk - 1) / chunk * chunk);
  }
  ~FreshRange() {
    if (mapping_ != nullptr) munmap(mapping_, bytes_ + chunk);
  }
  bool mapped() const { return mapping_ != nullptr; }
  char* begin() const { return begin_; }
  char* end() const { return begin_ + bytes_; }

  // Of the pages from `from` on.
  std::size_t residentPages(const char* from) const {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const auto bytes = static_cast<std::size_t>(end() - from);
    std::vector<unsigned char> resident(bytes / page);
    if (mincore(const_cast<char*>(from), bytes, resident.data()) != 0) return 0;
    std::size_t count = 0;
    for (unsigned char r : resident) count += r & 1;
    return count;
  }
  std::size_t pages(const char* from) const {
    return static_cast<std::size_t>(end() - from) / static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  }

private:
  std::size_t bytes_;
  void* mapping_ = nullptr;
  char* begin_ = nullptr;
};

uint8_t patternAt(std::size_t i) { return static_cast<uint8_t>(i * 131 + 7); }

// Everything after the first chunk, which the writer is in at once and faults itself.
TEST(MemoryPrefault, BacksTheRangeAfterItsFirstChunkWithoutTheWriter) {
  FreshRange range(8);
  ASSERT_TRUE(range.mapped());
  const char* second = range.begin() + chunk;
  ASSERT_EQ(range.residentPages(range.begin()), 0u);
  const MemoryPrefault prefault(range.begin(), range.end());
  // The helpers run on their own; a loaded machine may take a while to give them a processor.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (range.residentPages(second) < range.pages(second) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(range.residentPages(second), range.pages(second));
  EXPECT_EQ(range.residentPages(range.begin()), range.pages(second));
}

// What the writer stored before and while the helpers run is what it reads back, and the
// pages it has not reached yet still read as zero.
TEST(MemoryPrefault, LeavesWhatTheWriterStores) {
  FreshRange range(16);
  ASSERT_TRUE(range.mapped());
  const std::size_t before = 4096 + 100;  // blocks handed out before, as a second seeding finds
  const std::size_t written = 11 * chunk + 12345;
  for (std::size_t i = 0; i < before; ++i) range.begin()[i] = static_cast<char>(patternAt(i));
  {
    const MemoryPrefault prefault(range.begin(), range.end());
    for (std::size_t i = before; i < written; ++i) range.begin()[i] = static_cast<char>(patternAt(i));
  }
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < written; ++i) wrong += static_cast<uint8_t>(range.begin()[i]) != patternAt(i);
  for (char* p = range.begin() + written; p < range.end(); ++p) wrong += *p != 0;
  EXPECT_EQ(wrong, 0u);
}

TEST(MemoryPrefault, AnEmptyRangeIsNoWork) {
  const MemoryPrefault none(nullptr, nullptr);
  FreshRange range(1);
  ASSERT_TRUE(range.mapped());
  { const MemoryPrefault empty(range.begin(), range.begin()); }
  EXPECT_EQ(range.residentPages(range.begin()), 0u);
}

}  // namespace
