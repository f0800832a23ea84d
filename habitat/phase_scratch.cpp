#include "habitat/phase_scratch.h"

#include <sys/mman.h>

bool PhaseScratch::begin(std::size_t bytes) {
  used_ = 0;
  if (bytes <= capacity_) return true;
  if (base_ != nullptr) munmap(base_, capacity_);
  base_ = nullptr;
  capacity_ = 0;
  // Room to spare, so that a growing population does not map anew every generation.
  const std::size_t capacity = bytes + bytes / 2;
  void* region = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (region == MAP_FAILED) return false;
  base_ = static_cast<char*>(region);
  capacity_ = capacity;
  return true;
}

PhaseScratch& phaseScratch() {
  static PhaseScratch scratch;
  return scratch;
}
