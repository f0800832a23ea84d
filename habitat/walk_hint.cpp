#include "habitat/walk_hint.h"

#include "habitat/population.h"

#include <algorithm>

PlantWalkHint plantWalkHint;

void PlantWalkHint::start(std::size_t members) {
  // Room once for every plant there is, so that the hint never moves (a move would hold the
  // old and the new copy at once); only the part in use is ever written.
  const auto plants = static_cast<std::size_t>(living.plantCount + inn.plantCount + newborns.plantCount);
  if (order_.capacity() < plants) order_.reserve(plants);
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
