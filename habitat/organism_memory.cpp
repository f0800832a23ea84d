#include "habitat/organism_memory.h"

#include "habitat/organism.h"
#include "habitat/organism_memory_testing.h"

#include <sys/mman.h>

#include <vector>

namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;
constexpr std::size_t regionBytes = std::size_t{32} << 20;  // 16 huge pages
constexpr std::size_t blockAlignment = 8;
static_assert(alignof(Plant) <= blockAlignment && alignof(Herbivore) <= blockAlignment &&
              alignof(Carnivore) <= blockAlignment);

struct Region {
  void* mapping;
  std::size_t mappedBytes;
  char* begin;
  char* end;
};

int64_t failCountdown = 0;  // 0: no failure armed
std::vector<Region> regions;
char* nextFree = nullptr;
char* regionEnd = nullptr;

// A region of at least `bytes`, its usable part aligned to a huge page so that the system can
// back it with huge pages; false when the system has no memory for it.
bool mapRegion(std::size_t bytes) {
  const std::size_t usable = (bytes + hugePage - 1) / hugePage * hugePage;
  const std::size_t mapped = usable + hugePage;
  void* mapping = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return false;
  const auto address = reinterpret_cast<std::uintptr_t>(mapping);
  char* begin = reinterpret_cast<char*>((address + hugePage - 1) / hugePage * hugePage);
  madvise(begin, usable, MADV_HUGEPAGE);  // a hint: without it the region works all the same
  try {
    regions.push_back({mapping, mapped, begin, begin + usable});
  } catch (...) {
    munmap(mapping, mapped);
    return false;
  }
  nextFree = begin;
  regionEnd = begin + usable;
  return true;
}

}  // namespace

void habitat::testing::failOrganismMemoryAt(int64_t n) { failCountdown = n; }

void* obtainOrganismMemory(std::size_t bytes) {
  if (failCountdown > 0 && --failCountdown == 0) {
    failCountdown = 1;  // stays failed: memory that ran out does not come back mid-seeding
    return nullptr;
  }
  bytes = (bytes + blockAlignment - 1) / blockAlignment * blockAlignment;
  if (static_cast<std::size_t>(regionEnd - nextFree) < bytes && !mapRegion(bytes > regionBytes ? bytes : regionBytes))
    return nullptr;
  void* block = nextFree;
  nextFree += bytes;
  return block;
}

bool isOrganismMemory(const void* p) {
  const char* c = static_cast<const char*>(p);
  for (const Region& r : regions)
    if (c >= r.begin && c < r.end) return true;
  return false;
}

void habitat::testing::releaseOrganismMemory() {
  for (const Region& r : regions) munmap(r.mapping, r.mappedBytes);
  regions.clear();
  nextFree = nullptr;
  regionEnd = nullptr;
}
