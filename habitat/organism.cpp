#include "habitat/organism.h"

#include "platform/random.h"

#include <cstdio>

namespace {

// Draws `count` genes of `width` bits, gene 1 first, each shifted in from the right.
Genome drawGenome(int32_t count, int32_t width) {
  Genome g;
  const int modulus = 1 << width;
  for (int32_t k = 0; k < count; ++k)
    g.bits = (g.bits << width) | static_cast<uint32_t>(platform::rand() % modulus);
  g.length = count * width;
  return g;
}

// The field of gene n of a genome of `count` genes of `width` bits.
int32_t field(const Genome& g, int32_t count, int32_t width, int32_t n) {
  return static_cast<int32_t>((g.bits >> ((count - n) * width)) & ((1u << width) - 1));
}

}  // namespace

Organism::Organism(int32_t x, int32_t y, int32_t energy, int32_t age)
    : genome(drawGenome(4, 3)), x(x), y(y), energy(energy), age(age) {}

void Organism::move() {}

void Organism::printGenes() {
  std::fputs("I'm an organism", stdout);
  printGenomeBits(genome);
}

int32_t Organism::gene(int32_t n) const {
  if (n < 1 || n > 4) return 0;
  return field(genome, 4, 3, n) + 1;
}

Plant::Plant(int32_t x, int32_t y, int32_t energy, int32_t age)
    : Organism(x, y, energy, age), plantGenome(drawGenome(3, 3)) {}

void Plant::move() {}

void Plant::printGenes() {
  printGenomeBits(genome);
  printGenomeBits(plantGenome);
}

int32_t Plant::gene(int32_t n) const {
  if (n < 1 || n > 3) return 0;
  return field(plantGenome, 3, 3, n) + 1;
}

Animal::Animal(int32_t x, int32_t y, int32_t energy, int32_t age)
    : Organism(x, y, energy, age), animalGenome(drawGenome(9, 3)) {
  for (int32_t k = 0; k < 8; ++k) directionWeights[k] = field(animalGenome, 9, 3, k + 1) / weightDivisor;
}

void Animal::printGenes() {}

int32_t Animal::gene(int32_t n) const {
  if (n < 1 || n > 9) return 0;
  int32_t value = field(animalGenome, 9, 3, n);
  return n == 9 ? value + 3 : value;
}

Herbivore::Herbivore(int32_t x, int32_t y, int32_t energy, int32_t age)
    : Animal(x, y, energy, age), kindGenome(drawGenome(5, 4)) {}

void Herbivore::printGenes() {
  printGenomeBits(genome);
  printGenomeBits(animalGenome);
  printGenomeBits(kindGenome);
}

int32_t Herbivore::gene(int32_t n) const {
  if (n < 1 || n > 5) return 0;
  return field(kindGenome, 5, 4, n) + 1;
}

Carnivore::Carnivore(int32_t x, int32_t y, int32_t energy, int32_t age)
    : Animal(x, y, energy, age), kindGenome(drawGenome(6, 4)) {}

void Carnivore::printGenes() {
  printGenomeBits(genome);
  printGenomeBits(animalGenome);
  printGenomeBits(kindGenome);
}

int32_t Carnivore::gene(int32_t n) const {
  if (n < 1 || n > 6) return 0;
  int32_t value = field(kindGenome, 6, 4, n);
  return n == 6 ? value : value + 1;
}
