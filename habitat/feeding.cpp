#include "habitat/feeding.h"

#include "display/drawing.h"
#include "habitat/nutrient_grid.h"
#include "habitat/population.h"
#include "habitat/spatial_index.h"
#include "habitat/walk_hint.h"
#include "habitat/walk_mode.h"

// Every walk below follows its list from the head in list order, and an eater takes every prey
// still living within range when its turn comes: the first eater in list order wins a shared
// prey. The plain grazing and hunting walks visit the whole prey list for each eater.
//
// The fast walks give the same outcome. Eaters still take their turns in list order. A prey
// list does not change during its phase but for the eaten, who leave it, so the preys that one
// eater meets in its plain walk are those within its range that no earlier eater took, in
// list order. The index gives exactly these, in that order (its ranks are list positions), and
// each is eaten by the same step as in the plain walk: the ceiling test of the eater's cell and
// the pushes into the inn see the same order of events.

namespace {

// Organism genes, whatever the organism's class: Herbivore and Carnivore hide gene().
int32_t organismGene(const Organism& o, int32_t n) { return o.gene(n); }

int32_t squaredDistance(const Organism& a, const Organism& b) {
  const int32_t dx = a.x - b.x;  // raw coordinates: no wrapping across the edges
  const int32_t dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// The eater gains its share of the prey's energy, its cell the rest under the ceiling rule.
// The two divisions are made one after the other; their truncations are behaviour.
void takeEnergy(Organism& eater, const Organism& prey) {
  const int32_t e = prey.energy;
  const int32_t t = organismGene(prey, yieldGene) * e / 8;
  const int32_t gain = organismGene(eater, intakeGene) * t / 8;
  eater.energy += gain;
  depositUnderCeiling(cellIndex(eater.x, eater.y), e - gain);
}

void eatPlant(HDC dc, Herbivore& eater, Plant& prey) {
  takeEnergy(eater, prey);
  clearPixel(dc, prey.x, prey.y);
  living.unlinkPlant(&prey);
  inn.pushPlant(&prey);
}

void eatHerbivore(HDC dc, Carnivore& eater, Herbivore& prey) {
  takeEnergy(eater, prey);
  clearPixel(dc, prey.x, prey.y);
  living.unlinkHerbivore(&prey);
  inn.pushHerbivore(&prey);
}

// Plants draw in list order; each is then handed to `then` (the fast walks number it into
// their index on the same walk).
template <class Then>
void plantsDraw(Then then) {
  for (Plant* p = living.plants; p != nullptr; p = p->nextPlant) {
    const int32_t want = organismGene(*p, intakeGene);
    int32_t& cell = nutrients[cellIndex(p->x, p->y)];
    const int32_t taken = cell < want ? cell : want;
    p->energy += taken;
    cell -= taken;
    then(p);
  }
}

void herbivoresGrazeFast(HDC dc, SpatialIndex<Plant>& plants) {
  for (Herbivore* h = living.herbivores; h != nullptr; h = h->nextOfKind)
    for (int32_t rank : plants.near(h->x, h->y, grazeRange)) {
      eatPlant(dc, *h, *plants.member(rank));
      plants.forget(rank);
    }
}

void carnivoresHuntFast(HDC dc, SpatialIndex<Herbivore>& herbivores) {
  for (Herbivore* h = living.herbivores; h != nullptr; h = h->nextOfKind) herbivores.add(h);
  herbivores.seal();
  for (Carnivore* c = living.carnivores; c != nullptr; c = c->nextOfKind)
    for (int32_t rank : herbivores.near(c->x, c->y, c->gene(huntRangeGene))) {
      eatHerbivore(dc, *c, *herbivores.member(rank));
      herbivores.forget(rank);
    }
}

void herbivoresGrazePlain(HDC dc) {
  for (Herbivore* h = living.herbivores; h != nullptr; h = h->nextOfKind) {
    // Take the successor first: eating moves the plant to the inn's lists.
    for (Plant *p = living.plants, *next = nullptr; p != nullptr; p = next) {
      next = p->nextPlant;
      if (squaredDistance(*h, *p) <= grazeRange) eatPlant(dc, *h, *p);
    }
  }
}

void carnivoresHuntPlain(HDC dc) {
  for (Carnivore* c = living.carnivores; c != nullptr; c = c->nextOfKind) {
    const int32_t range = c->gene(huntRangeGene);
    for (Herbivore *v = living.herbivores, *next = nullptr; v != nullptr; v = next) {
      next = v->nextOfKind;
      if (squaredDistance(*c, *v) <= range) eatHerbivore(dc, *c, *v);
    }
  }
}

}  // namespace

void feedAllPlain(HDC dc) {
  plantsDraw([](Plant*) {});
  herbivoresGrazePlain(dc);
  carnivoresHuntPlain(dc);
}

void feedAll(HDC dc) {
  if (walkMode == WalkMode::plain) {
    feedAllPlain(dc);
    return;
  }
  {
    // The plant index's arrays go with it, before the herbivore index takes the scratch.
    SpatialIndex<Plant> plants(living.plantCount);
    plantWalkHint.start(static_cast<std::size_t>(living.plantCount));
    plantsDraw([&plants](Plant* p) {
      plantWalkHint.visit<PlantWalkHint::Ask::membersAndCells>(p);
      plants.add(p);
    });
    plantWalkHint.finish();
    plants.seal();
    herbivoresGrazeFast(dc, plants);
  }
  SpatialIndex<Herbivore> herbivores(living.herbivoreCount);
  carnivoresHuntFast(dc, herbivores);
}
