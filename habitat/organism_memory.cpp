#include "habitat/organism_memory.h"

#include <new>

namespace {
int64_t failCountdown = 0;  // 0: no failure armed
}

void testing_seam::failOrganismMemoryAt(int64_t n) { failCountdown = n; }

void* obtainOrganismMemory(std::size_t bytes) {
  if (failCountdown > 0 && --failCountdown == 0) {
    failCountdown = 1;  // stays failed: memory that ran out does not come back mid-seeding
    return nullptr;
  }
  return ::operator new(bytes, std::nothrow);
}
