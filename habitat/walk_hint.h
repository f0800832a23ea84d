#pragma once
// The order in which the last walk of living's plant list met its members, kept as a hint for
// the next walk. Following a linked list waits for each member in turn; asking for the members
// a few places ahead, by their places in the last walk, hides most of that wait. Between two
// walks the list only loses members (eaten, dead) and gains newborns at its tail, which the
// join appends to the hint too, so the members met stand in the hint in the same order.
//
// Only ever a hint: the walks follow the list itself, and a walk that meets members the hint
// does not hold in that order just goes without. The hint is rewritten in place as the walk
// goes; it holds organisms' addresses, never read through but to ask for their memory.
//
// Thread: the simulation thread only; feeding's and breeding's fast walks use it.
#include "habitat/organism.h"

#include <cassert>
#include <cstddef>
#include <span>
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

  // The walk stands on m: asks for the members a few places ahead and notes m for next time.
  void visit(const Plant* m) {
    if (read_ < known_ && order_[read_] == m) {
      ++read_;
    } else if (!find(m)) {
      lost_ = true;
    }
    if (!lost_ && read_ + ahead < known_) {
      const char* next = reinterpret_cast<const char*>(order_[read_ + ahead]);
      __builtin_prefetch(next + firstByteRead);
      __builtin_prefetch(next + lastByteRead);
    }
    if (write_ >= read_) lost_ = true;  // writing on would overwrite what is still to be read
    if (write_ < order_.size()) order_[write_++] = m;
  }

  // The walk is over: what it met is the hint for the next one.
  void finish() { known_ = write_; }

  // What the next walk expects to meet, in order: the last walk's members, then the newborns
  // appended since.
  std::span<const Plant* const> expected() const { return {order_.data(), known_}; }
  // Whether the last walk lost the hint's thread (met members out of the expected order).
  bool lost() const { return lost_; }

  // Forgets the order: the plants appended after it are what the next walk expects.
  void clear() { known_ = 0; }

  // The join appends newborn plants at the list's tail, in this order.
  void append(const Plant* m) {
    if (known_ < order_.size()) {
      order_[known_] = m;
    } else {
      assert(order_.size() < order_.capacity());  // more plants than were reserved for
      order_.push_back(m);
    }
    ++known_;
  }

private:
  static constexpr std::size_t ahead = 24;
  // What the walks read of a plant: the genome, position, energy, age and the plant links, in
  // a line or two. Plant is not of standard layout (it has virtual functions), but its
  // members' offsets are fixed, and GCC and Clang give them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static constexpr std::size_t firstByteRead = offsetof(Plant, genome);
  static constexpr std::size_t lastByteRead = offsetof(Plant, prevPlant) + sizeof(Plant::prevPlant) - 1;
#pragma GCC diagnostic pop
  static constexpr std::size_t searchLimit = 4096;

  // Looks for m a little further on, past members that left the list; false when it is not
  // there.
  bool find(const Plant* m);

  std::vector<const Plant*> order_;
  std::size_t known_ = 0;  // entries of the last walk (and the newborns after it)
  std::size_t read_ = 0;
  std::size_t write_ = 0;
  bool lost_ = false;
};

extern PlantWalkHint plantWalkHint;
