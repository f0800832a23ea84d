#pragma once
// The order in which the last walk of living's plant list met its members, kept as a hint for
// the next walk. Following a linked list waits for each member in turn; asking for the members
// a few places ahead, by their places in the last walk, hides most of that wait. Between two
// walks the list only loses members (eaten, dead) and gains newborns at its tail, which the
// join appends to the hint too, so the members met stand in the hint in the same order.
//
// Beside each member the hint keeps its cell: a plant never moves, so the cell it draws from
// is known as far ahead as the plant, without waiting for the plant first.
//
// Only ever a hint: the walks follow the list itself, and a walk that meets members the hint
// does not hold in that order just goes without. The hint is rewritten in place as the walk
// goes. It holds the members' handles in organism memory (organism_memory.h) and their cells,
// 8 bytes a member; what a handle leads to is only ever asked for, never read, and members in
// other memory (a test's own) are never asked for.
//
// Thread: the simulation thread only; feeding's and breeding's fast walks use it.
#include "habitat/nutrient_grid.h"
#include "habitat/organism.h"
#include "habitat/organism_memory.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

class PlantWalkHint {
public:
  // Room for `plants` members, the most a walk can meet; false when it cannot be had. At start,
  // for the inn's capacity: the hint then never allocates (nor moves, which would hold the old
  // and the new copy at once).
  [[nodiscard]] bool reserve(std::size_t plants);

  // A walk of living's plant list begins; `members` is the list's length, within the room
  // reserved.
  void start(std::size_t members);

  // What a walk asks for ahead: the members as breeding reads them (their genomes, age and
  // links), or as the plants' draw does (up to their link on) with their cells.
  enum class Ask { members, membersAndCells };

  // The walk stands on m: asks for what lies a few places ahead and notes m for next time.
  // Inlined by force, as the walks' own code: a call per member costs what the hint saves.
  template <Ask ask = Ask::members>
  [[gnu::always_inline]] void visit(const Plant* m) {
    const uint32_t h = organismHandle(m);
    if (read_ < known_ && order_[read_].handle == h) {
      ++read_;
    } else if (!find(h)) {
      lost_ = true;
    }
    if (!lost_ && read_ + ahead < known_) {
      const Entry next = order_[read_ + ahead];
      if (const char* p = static_cast<const char*>(organismAtHandle(next.handle))) {
        __builtin_prefetch(p + firstByteRead);
        __builtin_prefetch(p + (ask == Ask::members ? lastByteRead : lastByteDrawn));
      }
      if constexpr (ask == Ask::membersAndCells)
        if (nutrients != nullptr) __builtin_prefetch(&nutrients[next.cell], 1);
    }
    if (write_ >= read_) lost_ = true;  // writing on would overwrite what is still to be read
    if (write_ < order_.size()) order_[write_++] = entryOf(m);
  }

  // The walk is over: what it met is the hint for the next one.
  void finish() { known_ = write_; }

  // What the next walk expects to meet, in order: the last walk's members, then the newborns
  // appended since. The i-th of them is a place to ask for memory (null for a member outside
  // organism memory), read from organism memory by its handle; expectedPlants() copies them all,
  // for tests.
  std::size_t expectedCount() const { return known_; }
  const Plant* expectedAt(std::size_t i) const {
    assert(i < known_);
    return static_cast<const Plant*>(organismAtHandle(order_[i].handle));
  }
  std::vector<const Plant*> expectedPlants() const;
  // Whether the last walk lost the hint's thread (met members out of the expected order).
  bool lost() const { return lost_; }

  // Forgets the order: the plants appended after it are what the next walk expects.
  void clear() { known_ = 0; }
  // The i-th place of the order before a clear(), until an append() writes over it (appends
  // write from the start): a place to ask for memory, or null.
  const Plant* formerlyAt(std::size_t i) const {
    assert(i < order_.size());
    return static_cast<const Plant*>(organismAtHandle(order_[i].handle));
  }

  // The join appends newborn plants at the list's tail, in this order, and a relocation every
  // plant it places, in its new place: inlined by force, as the relocation calls it for each.
  [[gnu::always_inline]] void append(const Plant* m) {
    if (known_ < order_.size()) {
      order_[known_] = entryOf(m);
    } else {
      assert(order_.size() < order_.capacity());  // more plants than were reserved for
      order_.push_back(entryOf(m));
    }
    ++known_;
  }

private:
  struct Entry {
    uint32_t handle;
    int32_t cell;
  };
  static Entry entryOf(const Plant* m) { return {organismHandle(m), cellIndex(m->x, m->y)}; }

  static constexpr std::size_t ahead = 24;
  // What the walks read of a plant, in a line or two: breeding's the genomes, energy, age and
  // the link on; the draw's the genome, position, energy and the link on. Plant is not of
  // standard layout (it has virtual functions), but its members' offsets are fixed, and GCC
  // and Clang give them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static constexpr std::size_t firstByteRead = offsetof(Plant, genome);
  static constexpr std::size_t lastByteRead = offsetof(Plant, plantGenome) + sizeof(Plant::plantGenome) - 1;
  static constexpr std::size_t lastByteDrawn = offsetof(Plant, nextPlant) + sizeof(Plant::nextPlant) - 1;
#pragma GCC diagnostic pop
  static constexpr std::size_t searchLimit = 4096;

  // Looks for the member of handle h a little further on, past members that left the list;
  // false when it is not there.
  bool find(uint32_t h);

  std::vector<Entry> order_;
  std::size_t known_ = 0;  // entries of the last walk (and the newborns after it)
  std::size_t read_ = 0;
  std::size_t write_ = 0;
  bool lost_ = false;
};

extern PlantWalkHint plantWalkHint;
