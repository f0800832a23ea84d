#pragma once
// A genome: fixed-width genes packed into one 32-bit word. Gene 1 sits in the highest used
// bits, gene n in the lowest: a genome of n genes of w bits holds gene k in bits
// w*(n-k) .. w*(n-k)+w-1. `length` counts the meaningful low bits; nothing here changes it.
#include <cstdint>

struct Genome {
  uint32_t bits = 0;
  int32_t length = 0;
};

// One-point crossover: bits from the cut upward from the first parent, below it from the
// second. Draws the cut (rand() % first.length) before anything else.
uint32_t crossover(const Genome& first, const Genome& second);

// As crossover, but the second parent's share is reversed. Not used by the running program.
uint32_t crossoverReversed(const Genome& first, const Genome& second);

// Flips one bit below `length`, at rand() % length.
void mutate(Genome& genome);

// Writes the 32 bits in groups of four, then the word in decimal, a line end, and flushes.
void printGenomeBits(const Genome& genome);
// The same line for a bare word, passed by reference or by value. They carry their own names
// because two overloads differing only in reference and value could not be called.
void printGenomeBitsRef(const uint32_t& bits);
void printGenomeBitsValue(uint32_t bits);
