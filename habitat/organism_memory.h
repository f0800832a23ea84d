#pragma once
// Where the builders get an organism's memory. Organisms are never freed while the program
// runs, so this only hands memory out: blocks are cut one after another from large regions
// (backed by huge pages where the system offers them), which spares a heap allocation and a
// page fault per organism and keeps each kind's organisms close together in memory.
//
// Thread: only seeding allocates, on one thread at a time.
#include <cstddef>
#include <cstdint>

// Memory for one organism of `bytes`, aligned for every organism class; null when it cannot
// be had. It cannot be given back with delete.
void* obtainOrganismMemory(std::size_t bytes);

// True when p points into memory handed out by obtainOrganismMemory.
bool isOrganismMemory(const void* p);
