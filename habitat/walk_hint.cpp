#include "habitat/walk_hint.h"

#include "habitat/walk_order.h"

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

bool PlantWalkHint::find(const Plant* m) { return !lost_ && findFurtherOn(order_, read_, known_, m, searchLimit); }
