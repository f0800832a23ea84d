#pragma once
// The living things: Organism, its two branches Plant and Animal, and the two animals
// Herbivore and Carnivore. List links live inside the organisms (population.h links them).
// A kind is told only by an exact dynamic type comparison (isPlant and friends); an object
// built as a bare Organism or Animal is of no kind.
//
// The genomes' layouts (gene counts, widths, lengths) are genome.h's table; the values that
// gene() reads from their fields:
//   genome        Organism   (organismLayout): metabolism, intake, yield, maturity; field + 1
//   plantGenome   Plant      (plantLayout): field + 1
//   animalGenome  Animal     (animalLayout): eight direction genes (field), speed (field + 3)
//   kindGenome    Herbivore  (herbivoreLayout): field + 1
//   kindGenome    Carnivore  (carnivoreLayout): genes 1-5 field + 1, gene 6 the field
//                            (gene 5 is the squared hunting range)
#include "habitat/genome.h"

#include <cstdint>
#include <typeinfo>

class Organism {
public:
  Organism(int32_t x, int32_t y, int32_t energy, int32_t age);
  virtual ~Organism() = default;
  virtual void move();
  virtual void printGenes();

  // Organism gene n (1..4): its 3-bit field plus 1; 0 for any other n.
  int32_t gene(int32_t n) const;

  Organism* next = nullptr;
  Organism* prev = nullptr;
  Genome genome;
  int32_t x;
  int32_t y;
  int32_t energy;
  int32_t age;
};

class Plant : public Organism {
public:
  Plant(int32_t x, int32_t y, int32_t energy, int32_t age);
  void move() override;
  void printGenes() override;

  // Plant gene n (1..3): field plus 1; 0 for any other n.
  int32_t gene(int32_t n) const;

  Plant* nextPlant = nullptr;
  Plant* prevPlant = nullptr;
  Genome plantGenome;
};

class Animal : public Organism {
public:
  Animal(int32_t x, int32_t y, int32_t energy, int32_t age);
  void move() override;  // one step: movement.cpp
  void printGenes() override;

  // n = 1..8: direction gene n (0..7); n = 9: speed gene plus 3; 0 for any other n.
  int32_t gene(int32_t n) const;

  Genome animalGenome;
  // Weight k is direction gene k + 1 over weightDivisor, fixed when the animal is built:
  // a birth that rewrites the genomes leaves them as they are.
  double directionWeights[8];
};

class Herbivore : public Animal {
public:
  Herbivore(int32_t x, int32_t y, int32_t energy, int32_t age);
  void printGenes() override;

  // Kind gene n (1..5): field plus 1; 0 for any other n.
  int32_t gene(int32_t n) const;

  Herbivore* nextOfKind = nullptr;
  Herbivore* prevOfKind = nullptr;
  Genome kindGenome;
};

class Carnivore : public Animal {
public:
  Carnivore(int32_t x, int32_t y, int32_t energy, int32_t age);
  void printGenes() override;

  // n = 1..5: kind gene n plus 1; n = 6: kind gene 6 as it stands; 0 for any other n.
  int32_t gene(int32_t n) const;

  Carnivore* nextOfKind = nullptr;
  Carnivore* prevOfKind = nullptr;
  Genome kindGenome;
};

// Inline: every walk reads genes of each member it meets.
// Gene n of bits laid out by `layout`: its field plus `plus`; 0 for any n outside 1..count.
inline int32_t geneOf(const GenomeLayout& layout, uint32_t bits, int32_t n, int32_t plus) {
  if (n < 1 || n > layout.count) return 0;
  return layout.field(bits, n) + plus;
}

inline int32_t Organism::gene(int32_t n) const { return geneOf(organismLayout, genome.bits, n, 1); }
inline int32_t Plant::gene(int32_t n) const { return geneOf(plantLayout, plantGenome.bits, n, 1); }
inline int32_t Animal::gene(int32_t n) const {
  return geneOf(animalLayout, animalGenome.bits, n, n == animalLayout.count ? 3 : 0);
}
inline int32_t Herbivore::gene(int32_t n) const { return geneOf(herbivoreLayout, kindGenome.bits, n, 1); }
inline int32_t Carnivore::gene(int32_t n) const {
  return geneOf(carnivoreLayout, kindGenome.bits, n, n == carnivoreLayout.count ? 0 : 1);
}

inline constexpr double weightDivisor = 56.0;
inline constexpr int32_t metabolismGene = 1;
inline constexpr int32_t intakeGene = 2;
inline constexpr int32_t yieldGene = 3;
inline constexpr int32_t maturityGene = 4;
inline constexpr int32_t huntRangeGene = 5;  // of Carnivore's gene()

// Exact dynamic type tests: a Herbivore is not "an Animal" here.
inline bool isPlant(const Organism& o) { return typeid(o) == typeid(Plant); }
inline bool isHerbivore(const Organism& o) { return typeid(o) == typeid(Herbivore); }
inline bool isCarnivore(const Organism& o) { return typeid(o) == typeid(Carnivore); }
