#pragma once
// What the plain and the fast breeding sections share: each kind's constants and lists, one
// birth with its draws, and the tally of the draws for breedingDraws. Included by breeding's
// sources only.
#include "habitat/breeding.h"
#include "habitat/draw_tally.h"
#include "habitat/genome.h"
#include "habitat/nutrient_grid.h"
#include "habitat/population.h"
#include "platform/random.h"

#include <cstdint>
#include <cstdio>

namespace breeding_detail {

inline void mutateTallied(Genome& genome) {
  if constexpr (countingDraws) breedingDraws.add(genome.length, 1);
  mutate(genome);
}

// The kind's list in a population, its count and the moves of one member.
template <class T, T* Population::*Head, int32_t Population::*Count, T* T::*Next, void (Population::*Unlink)(T*),
          void (Population::*Push)(T*)>
struct KindList {
  using Member = T;
  static Member* head(const Population& p) { return p.*Head; }
  static Member* next(const Member* m) { return m->*Next; }
  static int32_t count(const Population& p) { return p.*Count; }
  static void unlink(Population& p, Member* m) { (p.*Unlink)(m); }
  static void push(Population& p, Member* m) { (p.*Push)(m); }
};

// A partner's genome words: all that a birth reads of it. crossover reads the first parent's
// length and both words, so the partner's words stand with its kind's lengths.
struct AnimalGenes {
  uint32_t genome;
  uint32_t animal;
  uint32_t kind;
};
struct PlantGenes {
  uint32_t genome;
  uint32_t plant;
};

// An animal child crosses the animal genome (27 bits) and its kind genome.
template <class T, T* Population::*Head, int32_t Population::*Count, void (Population::*Unlink)(T*),
          void (Population::*Push)(T*), GenomeLayout KindLayout>
struct AnimalKind : KindList<T, Head, Count, &T::nextOfKind, Unlink, Push> {
  using Genes = AnimalGenes;
  static Genes genesOf(const T& m) { return {m.genome.bits, m.animalGenome.bits, m.kindGenome.bits}; }
  static void inherit(T& child, const T& parent, const Genes& partner) {
    child.animalGenome = animalLayout.of(crossover(parent.animalGenome, animalLayout.of(partner.animal)));
    child.kindGenome = KindLayout.of(crossover(parent.kindGenome, KindLayout.of(partner.kind)));
  }
  // One cut per genome, by its length.
  static constexpr int32_t cutLengths[] = {organismLayout.length(), animalLayout.length(), KindLayout.length()};
};

// What differs between the three sections: the list, the least energy of a parent, the scatter
// of a child around its parent (rand() % scatterRange - scatterShift on each axis: not
// centred), the genomes a child inherits and how it mutates.
struct CarnivoreKind : AnimalKind<Carnivore, &Population::carnivores, &Population::carnivoreCount,
                                  &Population::unlinkCarnivore, &Population::pushCarnivore, carnivoreLayout> {
  static constexpr int32_t breedEnergy = carnivoreBreedEnergy;
  static constexpr int32_t scatterRange = 11;
  static constexpr int32_t scatterShift = 6;
  static constexpr const char* innEmpty = "no carnivores left at the inn\n";
  static void mutateChild(Member& child) {
    if (platform::rand() % 1000 <= 50) mutateTallied(child.animalGenome);
    if (platform::rand() % 1000 <= 0) mutateTallied(child.kindGenome);
  }
  static constexpr int32_t mutationDecisions = 2;
};

struct HerbivoreKind : AnimalKind<Herbivore, &Population::herbivores, &Population::herbivoreCount,
                                  &Population::unlinkHerbivore, &Population::pushHerbivore, herbivoreLayout> {
  static constexpr int32_t breedEnergy = herbivoreBreedEnergy;
  static constexpr int32_t scatterRange = 7;
  static constexpr int32_t scatterShift = 4;
  static constexpr const char* innEmpty = "no herbivores left at the inn\n";
  static void mutateChild(Member& child) {
    if (platform::rand() % 1000 < 50) {  // one draw decides both
      mutateTallied(child.animalGenome);
      mutateTallied(child.kindGenome);
    }
  }
  static constexpr int32_t mutationDecisions = 1;
};

struct PlantKind : KindList<Plant, &Population::plants, &Population::plantCount, &Plant::nextPlant,
                            &Population::unlinkPlant, &Population::pushPlant> {
  static constexpr int32_t breedEnergy = plantBreedEnergy;
  static constexpr int32_t scatterRange = 23;
  static constexpr int32_t scatterShift = 12;
  static constexpr const char* innEmpty = "no plants left at the inn\n";
  using Genes = PlantGenes;
  static Genes genesOf(const Member& m) { return {m.genome.bits, m.plantGenome.bits}; }
  static void inherit(Member& child, const Member& parent, const Genes& partner) {
    child.plantGenome = plantLayout.of(crossover(parent.plantGenome, plantLayout.of(partner.plant)));
  }
  static void mutateChild(Member& child) {
    if (platform::rand() % 1000 < 20) mutateTallied(child.genome);
    if (platform::rand() % 1000 < 50) mutateTallied(child.plantGenome);
  }
  static constexpr int32_t mutationDecisions = 2;
  // One cut per genome, by its length.
  static constexpr int32_t cutLengths[] = {organismLayout.length(), plantLayout.length()};
};

// A number of draws for breedingDraws. Without countingDraws adding to it compiles to nothing
// and it stays 0.
class DrawCount {
public:
  DrawCount& operator+=(int64_t draws) {
    if constexpr (countingDraws) value_ += draws;
    return *this;
  }
  DrawCount& operator++() { return *this += 1; }
  int64_t value() const { return value_; }

private:
  int64_t value_ = 0;
};

// What a section drew, for breedingDraws: the partner walks' draws, the births that drew their
// offsets and those that went on to their genomes.
struct SectionDraws {
  DrawCount partner;
  DrawCount placed;
  DrawCount born;
};

template <class Kind>
void tally(const SectionDraws& d) {
  if constexpr (countingDraws) {
    breedingDraws.add(Kind::count(living), d.partner.value(), DrawTally::Made::inWalks);
    breedingDraws.add(Kind::scatterRange, 2 * d.placed.value());
    for (int32_t length : Kind::cutLengths) breedingDraws.add(length, d.born.value());
    breedingDraws.add(1000, Kind::mutationDecisions * d.born.value());
  }
}

inline int32_t wrap(int32_t value, int32_t size) {
  if (value < 0) return value + size;
  if (value > size - 1) return value - size;
  return value;
}

// One child of parent and partner; false when the inn has no organism of the kind left.
template <class Kind>
bool giveBirth(typename Kind::Member& parent, const typename Kind::Genes& partner, SectionDraws& draws) {
  ++draws.placed;
  const int32_t dx = platform::rand() % Kind::scatterRange - Kind::scatterShift;
  const int32_t dy = platform::rand() % Kind::scatterRange - Kind::scatterShift;
  auto* child = Kind::head(inn);
  if (child == nullptr) {
    std::fputs(Kind::innEmpty, stdout);
    return false;
  }
  const int32_t e = parent.energy;
  Kind::unlink(inn, child);
  child->x = wrap(parent.x + dx, fieldWidth);
  child->y = wrap(parent.y + dy, fieldHeight);
  child->age = 1;
  child->energy = e / 3;
  Kind::push(newborns, child);
  child->genome = organismLayout.of(crossover(parent.genome, organismLayout.of(partner.genome)));
  Kind::inherit(*child, parent, partner);
  Kind::mutateChild(*child);
  ++draws.born;
  parent.energy = e / 2;
  depositUnderCeiling(cellIndex(parent.x, parent.y), e / 6);
  return true;
}

template <class Kind>
bool mayBreed(const typename Kind::Member& candidate) {
  if (candidate.energy < Kind::breedEnergy) return false;
  // The maturity gene is the organism's own: Herbivore and Carnivore hide gene().
  return candidate.age >= static_cast<const Organism&>(candidate).gene(maturityGene);
}

}  // namespace breeding_detail
