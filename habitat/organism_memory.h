#pragma once
// Where the builders get an organism's memory. Organisms are never freed while the program
// runs, so this only hands memory out.
#include <cstddef>
#include <cstdint>

// Memory for one organism of `bytes`, suitably aligned; null when it cannot be had.
void* obtainOrganismMemory(std::size_t bytes);

namespace testing_seam {
// Makes the nth request from now (1 = the next) fail, and every request after it; 0 disarms.
void failOrganismMemoryAt(int64_t n);
}  // namespace testing_seam
