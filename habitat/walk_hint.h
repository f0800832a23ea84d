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
#include "habitat/walk_order.h"

#include <cstddef>

class PlantWalkHint {
public:
  // A walk of living's plant list begins; `members` is the list's length.
  void start(std::size_t members);

  // The walk stands on m: asks for the members a few places ahead and notes m for next time.
  void visit(const Plant* m) {
    if (order_.visit(m)) {
      if (const char* next = reinterpret_cast<const char*>(order_.ahead(ahead + 1))) {
        __builtin_prefetch(next + 24);  // genome, position, energy, age and the plant links
        __builtin_prefetch(next + 63);
      }
    }
    order_.keep(m);
  }

  // The walk is over: what it met is the hint for the next one.
  void finish() { order_.finish(); }

  // The join appends newborn plants at the list's tail, in this order.
  void append(const Plant* m) { order_.append(m); }

private:
  static constexpr std::size_t ahead = 24;

  WalkOrder<Plant> order_;
};

extern PlantWalkHint plantWalkHint;
