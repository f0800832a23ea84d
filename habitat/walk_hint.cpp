/*
 * Holds the plant walk's hint: reserve() sets its room once and reports a failed allocation as
 * false, start() readies it for a walk, and find() matches each handle against the expected order,
 * moving the read cursor past each match.
 */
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
  // Only grows; within the reserved capacity the resize allocates nothing.
  if (order_.size() < members) order_.resize(members);
  read_ = 0;
  write_ = 0;
  lost_ = false;
}

std::vector<const Plant*> PlantWalkHint::expectedPlants() const {
  std::vector<const Plant*> plants;
  for (std::size_t i = 0; i < known_; ++i) plants.push_back(expectedAt(i));
  return plants;
}

bool PlantWalkHint::find(uint32_t h) {
  if (lost_) return false;
  // Searches at most searchLimit entries from read_, never past known_; a miss leaves read_
  // unmoved, so the next search starts from the same place.
  const std::size_t end = std::min(known_, read_ + searchLimit);
  for (std::size_t i = read_; i < end; ++i)
    if (order_[i].handle == h) {
      read_ = i + 1;
      return true;
    }
  return false;
}
