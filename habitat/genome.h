#pragma once
// A genome: fixed-width genes packed into one 32-bit word. Gene 1 sits in the highest used
// bits, gene n in the lowest: a genome of n genes of w bits holds gene k in bits
// w*(n-k) .. w*(n-k)+w-1. `length` counts the meaningful low bits; nothing here changes it.
#include <cstdint>

struct Genome {
  uint32_t bits = 0;
  int32_t length = 0;
};

// How one genome packs its genes: `count` genes of `width` bits. Each gene is drawn as
// rand() % (1 << width), gene 1 first.
struct GenomeLayout {
  int32_t count;
  int32_t width;

  constexpr int32_t length() const { return count * width; }
  constexpr int32_t geneModulus() const { return 1 << width; }
  // The field of gene n (1..count) in bits laid out so.
  constexpr int32_t field(uint32_t bits, int32_t n) const {
    return static_cast<int32_t>((bits >> ((count - n) * width)) & ((1u << width) - 1));
  }
  // A genome of this layout holding `bits`.
  constexpr Genome of(uint32_t bits) const { return {bits, length()}; }
};

// The genomes of the organisms (organism.h says what each gene means).
inline constexpr GenomeLayout organismLayout{4, 3};   // Organism::genome, length 12
inline constexpr GenomeLayout plantLayout{3, 3};      // Plant::plantGenome, length 9
inline constexpr GenomeLayout animalLayout{9, 3};     // Animal::animalGenome, length 27
inline constexpr GenomeLayout herbivoreLayout{5, 4};  // Herbivore::kindGenome, length 20
inline constexpr GenomeLayout carnivoreLayout{6, 4};  // Carnivore::kindGenome, length 24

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
