#include "habitat/organism_memory.h"

#include "habitat/organism.h"
#include "habitat/organism_memory_testing.h"
#include "habitat/seeding.h"

#include <sys/mman.h>

char* organism_memory_detail::base = nullptr;
char* organism_memory_detail::nextFree = nullptr;

namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;
constexpr std::size_t regionBytes = std::size_t{32} << 20;  // 16 huge pages
constexpr std::size_t blockAlignment = organismBlockAlignment;
constexpr std::size_t roundUp(std::size_t bytes, std::size_t step) { return (bytes + step - 1) / step * step; }
constexpr std::size_t kindBytes(const KindCounts& counts) {
  return static_cast<std::size_t>(counts.plants) * organismBlockBytes<Plant> +
         static_cast<std::size_t>(counts.herbivores) * organismBlockBytes<Herbivore> +
         static_cast<std::size_t>(counts.carnivores) * organismBlockBytes<Carnivore>;
}
// One range of addresses for every organism, so that a block is known by its offset (8-byte
// steps in a 32-bit handle): room for every organism seeding builds, and a region more. Only
// what is committed (all that seeding builds at once, or a region at a time) is memory; the
// range is no larger than that, so that a cap on the address space sees about what the
// organisms use.
constexpr std::size_t reservedBytes = roundUp(kindBytes(innCapacity), regionBytes) + regionBytes;
static_assert(reservedBytes / blockAlignment - 1 < noOrganismHandle);
static_assert(alignof(Plant) <= blockAlignment && alignof(Herbivore) <= blockAlignment &&
              alignof(Carnivore) <= blockAlignment);

using organism_memory_detail::base;  // aligned to a huge page
using organism_memory_detail::nextFree;

int64_t failCountdown = 0;  // 0: no failure armed
uint64_t lifetime = 0;      // releases so far
void* reservation = nullptr;
char* committedEnd = nullptr;

// Commits at least `bytes` more of the range, in whole huge pages so that the system can back
// them with huge pages; false when the system has no memory for it.
bool commitRegion(std::size_t bytes) {
  if (reservation == nullptr) {
    void* mapping = mmap(nullptr, reservedBytes + hugePage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return false;
    reservation = mapping;
    const auto address = reinterpret_cast<std::uintptr_t>(mapping);
    base = reinterpret_cast<char*>((address + hugePage - 1) / hugePage * hugePage);
    committedEnd = base;
    nextFree = base;
  }
  const std::size_t usable = (bytes + hugePage - 1) / hugePage * hugePage;
  if (usable > static_cast<std::size_t>(base + reservedBytes - committedEnd)) return false;
  if (mprotect(committedEnd, usable, PROT_READ | PROT_WRITE) != 0) return false;
  madvise(committedEnd, usable, MADV_HUGEPAGE);  // a hint: without it the region works all the same
  committedEnd += usable;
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
  if (static_cast<std::size_t>(committedEnd - nextFree) < bytes &&
      !commitRegion(bytes > regionBytes ? bytes : regionBytes))
    return nullptr;
  void* block = nextFree;
  nextFree += bytes;
  return block;
}

MemoryRange commitOrganismMemoryFor(const KindCounts& counts) {
  const std::size_t bytes = kindBytes(counts);
  if (bytes == 0) return {};
  const std::size_t committed = static_cast<std::size_t>(committedEnd - nextFree);
  if (committed < bytes && !commitRegion(bytes - committed)) return {};
  // Whole huge pages: the first may hold blocks already handed out, which faulting in leaves
  // alone; the last lies within what is committed, since commits end on a huge page.
  const auto from = reinterpret_cast<std::uintptr_t>(nextFree) / hugePage * hugePage;
  const std::uintptr_t to = roundUp(reinterpret_cast<std::uintptr_t>(nextFree) + bytes, hugePage);
  return {reinterpret_cast<char*>(from), reinterpret_cast<char*>(to)};
}

void habitat::testing::releaseOrganismMemory() {
  ++lifetime;
  if (reservation != nullptr) munmap(reservation, reservedBytes + hugePage);
  reservation = nullptr;
  base = nullptr;
  committedEnd = nullptr;
  nextFree = nullptr;
}

namespace {

std::size_t blockBytes(const Organism& o) {
  if (isPlant(o)) return organismBlockBytes<Plant>;
  if (isHerbivore(o)) return organismBlockBytes<Herbivore>;
  if (isCarnivore(o)) return organismBlockBytes<Carnivore>;
  return 0;
}
}  // namespace

Organism* firstOrganismBlock() { return base != nextFree ? reinterpret_cast<Organism*>(base) : nullptr; }

Organism* organismBlockAfter(const Organism* block) {
  const std::size_t bytes = blockBytes(*block);
  const char* after = reinterpret_cast<const char*>(block) + bytes;
  return bytes != 0 && after < nextFree ? reinterpret_cast<Organism*>(const_cast<char*>(after)) : nullptr;
}

uint64_t organismMemoryLifetime() { return lifetime; }
