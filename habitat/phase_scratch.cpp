/*
 * Grows the scratch region by mapping a new one before unmapping the old, and keeps one shared
 * instance.
 */
#include "habitat/phase_scratch.h"

#include <sys/mman.h>

bool PhaseScratch::reserve(std::size_t bytes) {
  if (bytes <= capacity_) return true;
  void* region = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (region == MAP_FAILED) return false;
  if (base_ != nullptr) munmap(base_, capacity_);
  base_ = static_cast<char*>(region);
  capacity_ = bytes;
  used_ = 0;
  // Earlier layouts then fail holds(), since their arrays are gone.
  ++layout_;
  return true;
}

PhaseScratch& phaseScratch() {
  static PhaseScratch scratch;
  return scratch;
}
