/*
 * Builds organisms with randomly drawn genomes and prints their gene bits. Each constructor draws
 * its own layout's genome after its base class has drawn the organism genome, so a Herbivore
 * spends draws on the organism, animal and herbivore genes in that order. Animal turns its
 * direction genes into weights once, at construction.
 */
#include "habitat/organism.h"

#include "platform/random.h"

#include <cstdio>

namespace {

// Draws the genes of a layout, gene 1 first, each shifted in from the right.
Genome drawGenome(const GenomeLayout& layout) {
  uint32_t bits = 0;
  // Example: with width 3 and count 2, draws 5 then 2 give (5 << 3) | 2 = 42, so gene 1 ends in
  // the high bits.
  for (int32_t k = 0; k < layout.count; ++k)
    bits = (bits << layout.width) | static_cast<uint32_t>(platform::rand() % layout.geneModulus());
  return layout.of(bits);
}

}  // namespace

Organism::Organism(int32_t x, int32_t y, int32_t energy, int32_t age)
    : genome(drawGenome(organismLayout)), x(x), y(y), energy(energy), age(age) {}

void Organism::move() {}

void Organism::printGenes() {
  std::fputs("I'm an organism", stdout);
  printGenomeBits(genome);
}

Plant::Plant(int32_t x, int32_t y, int32_t energy, int32_t age)
    : Organism(x, y, energy, age), plantGenome(drawGenome(plantLayout)) {}

void Plant::move() {}

void Plant::printGenes() {
  printGenomeBits(genome);
  printGenomeBits(plantGenome);
}

Animal::Animal(int32_t x, int32_t y, int32_t energy, int32_t age)
    : Organism(x, y, energy, age), animalGenome(drawGenome(animalLayout)) {
  // The division is done in double, so a direction gene of 7 gives 7 / 56 = 0.125.
  for (int32_t k = 0; k < 8; ++k) directionWeights[k] = animalLayout.field(animalGenome.bits, k + 1) / weightDivisor;
}

void Animal::printGenes() {}

Herbivore::Herbivore(int32_t x, int32_t y, int32_t energy, int32_t age)
    : Animal(x, y, energy, age), kindGenome(drawGenome(herbivoreLayout)) {}

void Herbivore::printGenes() {
  printGenomeBits(genome);
  printGenomeBits(animalGenome);
  printGenomeBits(kindGenome);
}

Carnivore::Carnivore(int32_t x, int32_t y, int32_t energy, int32_t age)
    : Animal(x, y, energy, age), kindGenome(drawGenome(carnivoreLayout)) {}

void Carnivore::printGenes() {
  printGenomeBits(genome);
  printGenomeBits(animalGenome);
  printGenomeBits(kindGenome);
}
