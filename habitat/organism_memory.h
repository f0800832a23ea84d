#pragma once
// Where the builders get an organism's memory. Organisms are never freed while the program
// runs, so this only hands memory out: blocks are cut one after another from large regions of
// one range of addresses (backed by huge pages where the system offers them), which spares a
// heap allocation and a page fault per organism and keeps each kind's organisms close
// together in memory.
//
// Thread: only seeding allocates, on one thread at a time; while it builds, helper threads
// fault in what commitOrganismMemoryFor committed (habitat/memory_prefault.h), never touching
// what it holds.
#include <cstddef>
#include <cstdint>

// Memory for one organism of `bytes`, aligned for every organism class; null when it cannot
// be had. It cannot be given back with delete.
void* obtainOrganismMemory(std::size_t bytes);

struct KindCounts;
struct MemoryRange {
  char* begin;
  char* end;
};

// Commits, in one step, the memory that the next requests will be handed for `counts`
// organisms, and gives it as whole huge pages: the range to fault in ahead of the builders
// (habitat/memory_prefault.h). An empty range when it cannot be committed; the requests then
// get their memory, or fail, as they would have.
MemoryRange commitOrganismMemoryFor(const KindCounts& counts);

// A block of organism memory known by 32 bits, for the walk orders: its handle, or
// noOrganismHandle for any other address. A handle leads back to an address within the memory
// handed out, or to null; after the memory is given back an old handle may lead to another
// block or into one, so what it leads to is only ever a place to ask for memory and read from.
inline constexpr uint32_t noOrganismHandle = 0xFFFFFFFF;
inline constexpr std::size_t organismBlockAlignment = 8;
// The bytes of a block holding a T: its size rounded up to the blocks' alignment, which is
// also the step from one block of T to the next.
template <class T>
inline constexpr std::size_t organismBlockBytes =
    (sizeof(T) + organismBlockAlignment - 1) / organismBlockAlignment* organismBlockAlignment;

namespace organism_memory_detail {
extern char* base;      // the range's start; null before the first block and after a release
extern char* nextFree;  // the end of what is handed out
}  // namespace organism_memory_detail

// True when p points into memory handed out by obtainOrganismMemory, in one comparison: with no
// memory handed out base and nextFree are both null, so nothing lies within. Inline: the
// relocation asks it twice for every member it places, and every walk order once a member.
inline bool isOrganismMemory(const void* p) {
  using namespace organism_memory_detail;
  return reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(base) <
         static_cast<std::uintptr_t>(nextFree - base);
}

inline uint32_t organismHandle(const void* p) {
  using namespace organism_memory_detail;
  if (!isOrganismMemory(p)) return noOrganismHandle;
  return static_cast<uint32_t>((reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(base)) /
                               organismBlockAlignment);
}

// One comparison too: an offset of noOrganismHandle blocks lies past any range the memory can
// have.
inline const void* organismAtHandle(uint32_t handle) {
  using namespace organism_memory_detail;
  const std::size_t offset = std::size_t{handle} * organismBlockAlignment;
  if (offset >= static_cast<std::size_t>(nextFree - base)) return nullptr;
  return base + offset;
}

// The blocks handed out lie one after another, and each holds the organism built in it from the
// moment it is handed out until the memory is given back: the next block starts where that
// organism's class, rounded up to the block alignment, ends. A relocation walks them so (a
// test that takes blocks for anything else walks none of them).
class Organism;
// The first block, or null when none is handed out.
Organism* firstOrganismBlock();
// The block after `block`, a block handed out; null past the last one, or when its organism is
// of no kind.
Organism* organismBlockAfter(const Organism* block);
// The same for a block known to hold a T: its step alone, inline for the relocation's walk.
template <class T>
T* organismBlockAfterClass(const T* block) {
  const char* after = reinterpret_cast<const char*>(block) + organismBlockBytes<T>;
  return after < organism_memory_detail::nextFree ? reinterpret_cast<T*>(const_cast<char*>(after)) : nullptr;
}
// Changes each time the memory is given back (tests only), so that a block found earlier can be
// known to be a block still.
uint64_t organismMemoryLifetime();
