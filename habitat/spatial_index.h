#pragma once
// A bucket grid over the world holding the members of one living kind list, for the feeding
// walks: an eater asks for the members within a squared distance of it and gets them in the
// order of the list, as a walk from the head would meet them. Buckets are squares of
// bucketSide cells, the largest reach of any eater (a hunting range of 16 is 4 cells), so a
// query looks at no more than 3 x 3 buckets.
//
// Order: the index is filled by one walk of the list, which numbers the members 0, 1, 2, ...
// (their rank) and notes their places beside them, so that sealing reads arrays and no member
// again; each bucket keeps its members in rank order, and a query sorts what it found by rank.
// A member taken out of the list during the walk that uses the index (an eaten prey) is
// forgotten and is not found again. Members must not move while the index is in use;
// positions lie within the world.
//
// Its arrays live in the phase scratch (phase_scratch.h), in a layout of their own that the
// index begins when it is made: make it local to its phase, and make no other layout while it
// is in use. Thread: the simulation thread only.
#include "habitat/nutrient_grid.h"
#include "habitat/phase_scratch.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <span>

inline constexpr int32_t bucketSide = 4;

template <class T>
class SpatialIndex {
public:
  // Room for `capacity` members in the phase scratch. Then add() every member in list order,
  // then seal().
  explicit SpatialIndex(int32_t capacity);
  SpatialIndex(const SpatialIndex&) = delete;
  SpatialIndex& operator=(const SpatialIndex&) = delete;

  void add(T* member);
  // Sorts the members into their buckets, keeping rank order within each.
  void seal();

  // What near() finds is kept in one of this many lanes, so that a walk can look a few turns
  // ahead.
  static constexpr int32_t lanes = 3;

  // The ranks of the members within squared distance `range` of (x, y), nearest the head of the
  // list first; valid until the next call on the same lane. Raw coordinates: nothing wraps
  // across the world's edges.
  std::span<const int32_t> near(int32_t x, int32_t y, int32_t range, int32_t lane = 0);

  T* member(int32_t rank) const { return byRank_[rank]; }
  // Whether the member of that rank was forgotten: one bit a member, so that a query's test
  // reads a small array rather than the members' pointers.
  bool forgotten(int32_t rank) const { return (forgotten_[rank / 64] >> (rank % 64) & 1) != 0; }
  void forget(int32_t rank) { forgotten_[rank / 64] |= uint64_t{1} << (rank % 64); }

  // The scratch that an index of `capacity` members takes.
  static constexpr std::size_t bytesFor(std::size_t capacity) {
    return PhaseScratch::bytesFor<T*>(capacity) + PhaseScratch::bytesFor<Place>(capacity) +
           PhaseScratch::bytesFor<Placed>(capacity) + PhaseScratch::bytesFor<int32_t>(buckets + 1) +
           lanes * PhaseScratch::bytesFor<int32_t>(capacity) + PhaseScratch::bytesFor<uint64_t>(wordsFor(capacity));
  }

private:
  struct Place {
    int16_t x;
    int16_t y;
  };
  struct Placed {
    int32_t rank;
    Place place;
  };
  static constexpr int32_t columns = (fieldWidth + bucketSide - 1) / bucketSide;
  static constexpr int32_t rows = (fieldHeight + bucketSide - 1) / bucketSide;
  static constexpr int32_t buckets = columns * rows;
  static int32_t bucketOf(int32_t x, int32_t y) { return x / bucketSide * rows + y / bucketSide; }
  static constexpr std::size_t wordsFor(std::size_t capacity) { return (capacity + 63) / 64; }

  uint64_t layout_;
  T** byRank_;
  uint64_t* forgotten_;  // a bit by rank
  Place* placeOfRank_;
  Placed* byBucket_;       // bucket after bucket
  int32_t* starts_;        // buckets + 1 of them
  int32_t* found_[lanes];  // what near() found on each lane, at most every member
  int32_t size_ = 0;
  int32_t capacity_;
};

template <class T>
SpatialIndex<T>::SpatialIndex(int32_t capacity) : capacity_(capacity) {
  const auto n = static_cast<std::size_t>(capacity);
  PhaseScratch& scratch = phaseScratch();
  layout_ = scratch.begin(bytesFor(n));
  byRank_ = scratch.take<T*>(n);
  placeOfRank_ = scratch.take<Place>(n);
  byBucket_ = scratch.take<Placed>(n);
  starts_ = scratch.take<int32_t>(buckets + 1);
  forgotten_ = scratch.take<uint64_t>(wordsFor(n));
  for (int32_t*& lane : found_) lane = scratch.take<int32_t>(n);
  std::fill(starts_, starts_ + buckets + 1, 0);
  std::fill(forgotten_, forgotten_ + wordsFor(n), 0);
}

template <class T>
void SpatialIndex<T>::add(T* member) {
  assert(size_ < capacity_);  // the list is as long as its count
  assert(phaseScratch().holds(layout_));
  byRank_[size_] = member;
  placeOfRank_[size_] = {static_cast<int16_t>(member->x), static_cast<int16_t>(member->y)};
  ++starts_[bucketOf(member->x, member->y) + 1];
  ++size_;
}

template <class T>
void SpatialIndex<T>::seal() {
  assert(phaseScratch().holds(layout_));
  for (int32_t b = 1; b <= buckets; ++b) starts_[b] += starts_[b - 1];
  // Placed in rank order, so each bucket holds its members in rank order. Each start moves on
  // as its bucket fills, ending at the next bucket's start; shifted back after.
  for (int32_t rank = 0; rank < size_; ++rank) {
    const Place place = placeOfRank_[rank];
    byBucket_[starts_[bucketOf(place.x, place.y)]++] = {rank, place};
  }
  for (int32_t b = buckets; b > 0; --b) starts_[b] = starts_[b - 1];
  starts_[0] = 0;
}

template <class T>
std::span<const int32_t> SpatialIndex<T>::near(int32_t x, int32_t y, int32_t range, int32_t lane) {
  assert(phaseScratch().holds(layout_));
  assert(lane >= 0 && lane < lanes);
  int32_t* const into = found_[lane];
  int32_t found = 0;
  int32_t reach = 0;
  while ((reach + 1) * (reach + 1) <= range) ++reach;
  const int32_t firstColumn = std::max(x - reach, 0) / bucketSide;
  const int32_t lastColumn = std::min(x + reach, fieldWidth - 1) / bucketSide;
  const int32_t firstRow = std::max(y - reach, 0) / bucketSide;
  const int32_t lastRow = std::min(y + reach, fieldHeight - 1) / bucketSide;
  for (int32_t column = firstColumn; column <= lastColumn; ++column) {
    // The buckets of one column of buckets follow one another.
    const Placed* p = byBucket_ + starts_[column * rows + firstRow];
    const Placed* end = byBucket_ + starts_[column * rows + lastRow + 1];
    for (; p != end; ++p) {
      const int32_t dx = x - p->place.x;
      const int32_t dy = y - p->place.y;
      if (dx * dx + dy * dy <= range && !forgotten(p->rank)) into[found++] = p->rank;
    }
  }
  std::sort(into, into + found);
  return {into, static_cast<std::size_t>(found)};
}
