#pragma once
// Working memory for the arrays of the fast walks: feeding's indexes and breeding's arrays of
// a kind list. It is reserved once, at start, for the largest layout that the inn's capacity
// allows (reserveFastPaths, fast_paths.h), so that no fast walk ever lacks memory in the middle of a run.
// Their phases never overlap (each index and each breeding section is done with its arrays
// before the next begins), so they share one region, and the process's resident memory grows
// by the largest of them, not by their sum. Pages are backed only as they are first written.
//
// A layout lives as long as the object that began it: the index or the section, local to its
// phase. Each begin() starts a new layout number, and what holds a layout asserts that it is
// still the current one before it reads its arrays.
//
// Thread: the simulation thread only.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

class PhaseScratch {
public:
  // Maps room for `bytes` (more when some was reserved before); false when it cannot be had.
  [[nodiscard]] bool reserve(std::size_t bytes);

  // Starts a new layout of at most `bytes` within the reserved room; what the previous one
  // held is gone. Returns the layout's number.
  uint64_t begin([[maybe_unused]] std::size_t bytes) {
    assert(bytes <= capacity_);  // reserveFastPaths reserved for the inn's capacity
    used_ = 0;
    return ++layout_;
  }
  bool holds(uint64_t layout) const { return layout == layout_; }

  // Room for n objects of T, uninitialised, within what begin() made room for.
  template <class T>
  T* take(std::size_t n) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    used_ = (used_ + alignof(T) - 1) / alignof(T) * alignof(T);
    T* p = reinterpret_cast<T*>(base_ + used_);
    used_ += n * sizeof(T);
    assert(used_ <= capacity_);
    return p;
  }

  // Bytes that n objects of T take in a layout, with their alignment.
  template <class T>
  static constexpr std::size_t bytesFor(std::size_t n) {
    return n * sizeof(T) + alignof(T);
  }

private:
  char* base_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  uint64_t layout_ = 0;
};

PhaseScratch& phaseScratch();
