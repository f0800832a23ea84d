#pragma once
// A bucket grid over the world holding the members of one living kind list, for the feeding
// walks: an eater asks for the members within a squared distance of it and gets them in the
// order of the list, as a walk from the head would meet them. Buckets are squares of
// bucketSide cells, the largest reach of any eater (a hunting range of 16 is 4 cells), so a
// query looks at no more than 3 x 3 buckets.
//
// Order: the index is filled by one walk of the list, which numbers the members 0, 1, 2, ...
// (their rank); each bucket keeps its members in rank order, and a query sorts what it
// found by rank. A member taken out of the list during the walk that uses the index (an
// eaten prey) is marked with forget() and is not found again. Members must not move while
// the index is in use; positions lie within the world.
//
// Thread: the simulation thread only; the index keeps its storage from one generation to the
// next.
#include "habitat/nutrient_grid.h"

#include <algorithm>
#include <cstdint>
#include <vector>

inline constexpr int32_t bucketSide = 4;

template <class T>
class SpatialIndex {
public:
  struct Entry {
    T* member;  // null once forgotten
    int32_t rank;
    int16_t x;
    int16_t y;
  };

  // Starts a new filling; then add() every member in list order, then seal().
  void clear() { inOrder_.clear(); }
  void add(T* member) {
    inOrder_.push_back({member, static_cast<int32_t>(inOrder_.size()), static_cast<int16_t>(member->x),
                        static_cast<int16_t>(member->y)});
  }
  // Sorts the members into their buckets, keeping rank order within each.
  void seal();

  // The members within squared distance `range` of (x, y), nearest the head of the list first.
  // Raw coordinates: nothing wraps across the world's edges.
  const std::vector<Entry*>& near(int32_t x, int32_t y, int32_t range);

  static void forget(Entry& e) { e.member = nullptr; }

private:
  static constexpr int32_t columns = (fieldWidth + bucketSide - 1) / bucketSide;
  static constexpr int32_t rows = (fieldHeight + bucketSide - 1) / bucketSide;
  static int32_t bucketOf(int32_t x, int32_t y) { return x / bucketSide * rows + y / bucketSide; }

  std::vector<Entry> inOrder_;   // as added
  std::vector<Entry> byBucket_;  // bucket after bucket
  std::vector<int32_t> starts_ = std::vector<int32_t>(columns * rows + 1);
  std::vector<Entry*> found_;
};

template <class T>
void SpatialIndex<T>::seal() {
  std::fill(starts_.begin(), starts_.end(), 0);
  for (const Entry& e : inOrder_) ++starts_[bucketOf(e.x, e.y) + 1];
  for (size_t b = 1; b < starts_.size(); ++b) starts_[b] += starts_[b - 1];
  byBucket_.resize(inOrder_.size());
  // Placed in rank order, so each bucket holds its members in rank order. Each start moves on
  // as its bucket fills, ending at the next bucket's start; shifted back after.
  for (const Entry& e : inOrder_) byBucket_[starts_[bucketOf(e.x, e.y)]++] = e;
  for (size_t b = starts_.size() - 1; b > 0; --b) starts_[b] = starts_[b - 1];
  starts_[0] = 0;
}

template <class T>
const std::vector<typename SpatialIndex<T>::Entry*>& SpatialIndex<T>::near(int32_t x, int32_t y, int32_t range) {
  found_.clear();
  int32_t reach = 0;
  while ((reach + 1) * (reach + 1) <= range) ++reach;
  const int32_t firstColumn = std::max(x - reach, 0) / bucketSide;
  const int32_t lastColumn = std::min(x + reach, fieldWidth - 1) / bucketSide;
  const int32_t firstRow = std::max(y - reach, 0) / bucketSide;
  const int32_t lastRow = std::min(y + reach, fieldHeight - 1) / bucketSide;
  for (int32_t column = firstColumn; column <= lastColumn; ++column) {
    // The buckets of one column of buckets follow one another.
    Entry* e = byBucket_.data() + starts_[column * rows + firstRow];
    Entry* end = byBucket_.data() + starts_[column * rows + lastRow + 1];
    for (; e != end; ++e) {
      const int32_t dx = x - e->x;
      const int32_t dy = y - e->y;
      if (e->member != nullptr && dx * dx + dy * dy <= range) found_.push_back(e);
    }
  }
  if (found_.size() > 1)
    std::sort(found_.begin(), found_.end(), [](const Entry* a, const Entry* b) { return a->rank < b->rank; });
  return found_;
}
