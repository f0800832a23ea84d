#include "habitat/walk_hint.h"

#include <algorithm>
#include <cassert>
#include <new>

PlantWalkHint plantWalkHint;

bool PlantWalkHint::reserve(std::size_t plants) {
  try {
    order_.reserve(plants);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void PlantWalkHint::start(std::size_t members) {
  // Only the part in use is ever written.
  assert(members <= order_.capacity());
  if (order_.size() < members) order_.resize(members);
  read_ = 0;
  write_ = 0;
  lost_ = false;
}

bool PlantWalkHint::find(const Plant* m) {
  if (lost_) return false;
  const std::size_t limit = std::min(known_, read_ + searchLimit);
  for (std::size_t i = read_; i < limit; ++i)
    if (order_[i] == m) {
      read_ = i + 1;
      return true;
    }
  return false;
}
