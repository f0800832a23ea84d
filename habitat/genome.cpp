/*
 * Crossover, mutation and printing of genomes: each crossover or mutation makes exactly one
 * platform::rand draw, taken modulo a genome's length.
 */
#include "habitat/genome.h"

#include "platform/random.h"

#include <cassert>
#include <cstdio>

namespace {

// Mask of the c low bits, for c from 0 to 31 (a cut is always below 32).
uint32_t lowMask(int32_t c) { return (uint32_t{1} << c) - 1; }

int32_t drawCut(const Genome& first) {
  assert(first.length >= 1 && first.length <= 32);
  return platform::rand() % first.length;
}

}  // namespace

uint32_t crossover(const Genome& first, const Genome& second) {
  int32_t cut = drawCut(first);
  // With cut 4, bits 4 and up come from first and bits 0..3 from second; cut 0 gives a zero mask,
  // so first is taken whole.
  return (first.bits & ~lowMask(cut)) | (second.bits & lowMask(cut));
}

uint32_t crossoverReversed(const Genome& first, const Genome& second) {
  int32_t cut = drawCut(first);
  uint32_t child = first.bits & ~lowMask(cut);
  for (int32_t i = 0; i < cut; ++i)
    if (second.bits & (uint32_t{1} << i)) child |= uint32_t{1} << (cut - 1 - i);
  return child;
}

void mutate(Genome& genome) {
  assert(genome.length >= 1 && genome.length <= 32);
  int32_t position = platform::rand() % genome.length;
  genome.bits ^= uint32_t{1} << position;
}

void printGenomeBitsValue(uint32_t bits) {
  // 32 digits, 8 spaces and the terminator fill 41 of the 64 chars.
  char line[64];
  int n = 0;
  for (int bit = 31; bit >= 0; --bit) {
    line[n++] = (bits >> bit) & 1 ? '1' : '0';
    if (bit % 4 == 0) line[n++] = ' ';
  }
  line[n] = '\0';
  std::printf("%s %u\n", line, bits);
  std::fflush(stdout);
}

void printGenomeBitsRef(const uint32_t& bits) { printGenomeBitsValue(bits); }

void printGenomeBits(const Genome& genome) { printGenomeBitsValue(genome.bits); }
