#include "habitat/organism.h"

#include "platform/random.h"

#include <cstdio>

namespace {

// Draws the genes of a layout, gene 1 first, each shifted in from the right.
Genome drawGenome(const GenomeLayout& layout) {
  uint32_t bits = 0;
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

int32_t Organism::gene(int32_t n) const {
  if (n < 1 || n > organismLayout.count) return 0;
  return organismLayout.field(genome.bits, n) + 1;
}

Plant::Plant(int32_t x, int32_t y, int32_t energy, int32_t age)
    : Organism(x, y, energy, age), plantGenome(drawGenome(plantLayout)) {}

void Plant::move() {}

void Plant::printGenes() {
  printGenomeBits(genome);
  printGenomeBits(plantGenome);
}

int32_t Plant::gene(int32_t n) const {
  if (n < 1 || n > plantLayout.count) return 0;
  return plantLayout.field(plantGenome.bits, n) + 1;
}

Animal::Animal(int32_t x, int32_t y, int32_t energy, int32_t age)
    : Organism(x, y, energy, age), animalGenome(drawGenome(animalLayout)) {
  for (int32_t k = 0; k < 8; ++k) directionWeights[k] = animalLayout.field(animalGenome.bits, k + 1) / weightDivisor;
}

void Animal::printGenes() {}

int32_t Animal::gene(int32_t n) const {
  if (n < 1 || n > animalLayout.count) return 0;
  int32_t value = animalLayout.field(animalGenome.bits, n);
  return n == animalLayout.count ? value + 3 : value;
}

Herbivore::Herbivore(int32_t x, int32_t y, int32_t energy, int32_t age)
    : Animal(x, y, energy, age), kindGenome(drawGenome(herbivoreLayout)) {}

void Herbivore::printGenes() {
  printGenomeBits(genome);
  printGenomeBits(animalGenome);
  printGenomeBits(kindGenome);
}

int32_t Herbivore::gene(int32_t n) const {
  if (n < 1 || n > herbivoreLayout.count) return 0;
  return herbivoreLayout.field(kindGenome.bits, n) + 1;
}

Carnivore::Carnivore(int32_t x, int32_t y, int32_t energy, int32_t age)
    : Animal(x, y, energy, age), kindGenome(drawGenome(carnivoreLayout)) {}

void Carnivore::printGenes() {
  printGenomeBits(genome);
  printGenomeBits(animalGenome);
  printGenomeBits(kindGenome);
}

int32_t Carnivore::gene(int32_t n) const {
  if (n < 1 || n > carnivoreLayout.count) return 0;
  int32_t value = carnivoreLayout.field(kindGenome.bits, n);
  return n == carnivoreLayout.count ? value : value + 1;
}
