#pragma once
// Working memory for the arrays of the fast walks: feeding's indexes and breeding's arrays of
// a kind list. Their phases never overlap (each index and each breeding section is done with
// its arrays before the next begins), so they share one region, and the process's resident
// memory grows by the largest of them, not by their sum. Pages are backed only as they are
// first written.
//
// Thread: the simulation thread only.
#include <cassert>
#include <cstddef>
#include <type_traits>

class PhaseScratch {
public:
  // Starts a new layout with room for `bytes`; what the previous one held is gone. False when
  // the memory cannot be had: the caller then takes the plain walk, which needs none.
  [[nodiscard]] bool begin(std::size_t bytes);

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
};

PhaseScratch& phaseScratch();
