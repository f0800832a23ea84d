#pragma once
// Seams for tests only; the program never calls these. They reach into organism memory:
// failing a request on purpose and giving every region back.
#include <cstdint>

namespace habitat::testing {

// Makes the nth request from now (1 = the next) fail, and every request after it; 0 disarms.
void failOrganismMemoryAt(int64_t n);
// Gives back every region at once, for tests that build worlds again and again. No organism
// in that memory may be used afterwards.
void releaseOrganismMemory();

}  // namespace habitat::testing
