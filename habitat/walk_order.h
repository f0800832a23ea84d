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
#include <cstddef>
#include <cstdint>
#include <vector>

template <class Member>
class WalkOrder {
public:
  // A walk of `members` begins; `capacity` is room for every member there can ever be, taken
  // once, so that the order never moves (a move would hold the old and the new copy at once);
  // only the part in use is ever written.
  void start(std::size_t members, std::size_t capacity) {
    if (order_.capacity() < capacity) order_.reserve(capacity);
    if (order_.size() < members) order_.resize(members);
    read_ = 0;
    write_ = 0;
    lost_ = false;
  }

  // The walk stands on m; false once the order has lost the walk. While true the next members
  // are ahead(1), ahead(2), ...
  bool visit(const Member* m) {
    const uint32_t h = organismHandle(m);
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
  void keep(const Member* m) {
    if (write_ >= read_) lost_ = true;  // writing on would overwrite what is still to be read
    if (write_ < order_.size()) order_[write_++] = organismHandle(m);
  }

  // The walk is over: what it kept is the order for the next one.
  void finish() { known_ = write_; }

  // The join links m behind the list's tail.
  void append(const Member* m) {
    if (known_ < order_.size())
      order_[known_] = organismHandle(m);
    else
      order_.push_back(organismHandle(m));
    ++known_;
  }

private:
  static constexpr std::size_t searchLimit = 4096;

  // Looks for m a little further on, past members that left the list; false when it is not
  // there.
  bool find(uint32_t h) {
    if (lost_) return false;
    const std::size_t limit = std::min(known_, read_ + searchLimit);
    for (std::size_t i = read_; i < limit; ++i)
      if (order_[i] == h) {
        read_ = i + 1;
        return true;
      }
    return false;
  }

  std::vector<uint32_t> order_;
  std::size_t known_ = 0;  // entries of the last walk (and the newborns after it)
  std::size_t read_ = 0;
  std::size_t write_ = 0;
  bool lost_ = false;
};
