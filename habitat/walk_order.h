#pragma once
// The order in which the last walk of a list met its members, kept so that the next walk can
// ask for their memory a few places before it stands on them: following a linked list alone
// waits for each member in turn. Between two walks a list of the habitat only loses members
// (eaten, dead) and gains newborns at its tail, which the join appends here too, so the members
// of the next walk stand here in the same order, with gaps.
//
// Only ever a hint: the walk follows the list itself, and where it meets members that are not
// here in that order it goes on without asking ahead. The order is rewritten in place as the
// walk goes. It holds the members' handles in organism memory, 4 bytes each; what a handle
// leads to is only ever read to ask for memory (organism_memory.h), and members in other
// memory (a test's own) are never asked for.
//
// Thread: the simulation thread only.
#include "habitat/organism_memory.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// Looks for `entry` among the `limit` entries from `read` on, before `known`; when it is there,
// moves `read` past it. The walks' orders use it to step past members that left the list.
template <class Entry>
bool findFurtherOn(const std::vector<Entry>& order, std::size_t& read, std::size_t known, Entry entry,
                   std::size_t limit) {
  const std::size_t end = std::min(known, read + limit);
  for (std::size_t i = read; i < end; ++i)
    if (order[i] == entry) {
      read = i + 1;
      return true;
    }
  return false;
}

template <class Member>
class WalkOrder {
public:
  // Room for `capacity` members, the most there can ever be; false when it cannot be had. At
  // start, for the inn's capacity: the order then never allocates (nor moves, which would hold
  // the old and the new copy at once).
  [[nodiscard]] bool reserve(std::size_t capacity) {
    try {
      order_.reserve(capacity);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

  // A walk of `members` begins, within the room reserved; only the part in use is ever written.
  void start(std::size_t members) {
    assert(members <= order_.capacity());
    if (order_.size() < members) order_.resize(members);
    read_ = 0;
    write_ = 0;
    lost_ = false;
  }

  // The walk stands on m; false once the order has lost the walk. While true the next members
  // are ahead(1), ahead(2), ...
  bool visit(const Member* m) { return visit(organismHandle(m)); }
  // The same for the member of handle h (organismHandle).
  bool visit(uint32_t h) {
    if (read_ < known_ && order_[read_] == h) {
      ++read_;
    } else if (!find(h)) {
      lost_ = true;
    }
    return !lost_;
  }

  // Where the member k places past the one stood on lies, or null when the order ends before
  // it: a place to ask for memory and read from, not an object to use.
  const Member* ahead(std::size_t k) const {
    return read_ - 1 + k < known_ ? static_cast<const Member*>(organismAtHandle(order_[read_ - 1 + k])) : nullptr;
  }

  // Keeps m, still in the list after its turn, for the next walk.
  void keep(const Member* m) { keep(organismHandle(m)); }
  // The same for the member of handle h.
  void keep(uint32_t h) {
    if (write_ >= read_) lost_ = true;  // writing on would overwrite what is still to be read
    if (write_ < order_.size()) order_[write_++] = h;
  }

  // The walk is over: what it kept is the order for the next one.
  void finish() { known_ = write_; }

  // Forgets the order: the members appended after it are what the next walk expects.
  void clear() { known_ = 0; }

  // The members the next walk expects.
  std::size_t expectedCount() const { return known_; }

  // Rewrites each expected member's handle as `moved` gives it, in order: the members moved,
  // and the list's order stayed.
  template <class Moved>
  void rewrite(Moved moved) {
    for (std::size_t i = 0; i < known_; ++i) order_[i] = moved(order_[i]);
  }

  // The join links m behind the list's tail.
  void append(const Member* m) {
    if (known_ < order_.size()) {
      order_[known_] = organismHandle(m);
    } else {
      assert(order_.size() < order_.capacity());  // more members than were reserved for
      order_.push_back(organismHandle(m));
    }
    ++known_;
  }

private:
  static constexpr std::size_t searchLimit = 4096;

  // Looks for m a little further on, past members that left the list; false when it is not
  // there.
  bool find(uint32_t h) { return !lost_ && findFurtherOn(order_, read_, known_, h, searchLimit); }

  std::vector<uint32_t> order_;
  std::size_t known_ = 0;  // entries of the last walk (and the newborns after it)
  std::size_t read_ = 0;
  std::size_t write_ = 0;
  bool lost_ = false;
};
