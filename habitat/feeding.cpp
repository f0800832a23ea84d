#include "habitat/feeding.h"

#include "display/drawing.h"
#include "habitat/nutrient_grid.h"
#include "habitat/population.h"
#include "habitat/spatial_index.h"
#include "habitat/walk_hint.h"
#include "habitat/walk_mode.h"

#include <span>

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

// Each eat clears through the painter of its walk: a context, or the fast walks' painter.
template <class Painter>
void eatPlant(const Painter& painter, Herbivore& eater, Plant& prey) {
  takeEnergy(eater, prey);
  clearPixel(painter, prey.x, prey.y);
  living.unlinkPlant(&prey);
  inn.pushPlant(&prey);
}

template <class Painter>
void eatHerbivore(const Painter& painter, Carnivore& eater, Herbivore& prey) {
  takeEnergy(eater, prey);
  clearPixel(painter, prey.x, prey.y);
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

// The links of a kind list, for the prefetches below.
Plant* const& kindNext(const Plant& p) { return p.nextPlant; }
Plant* const& kindPrev(const Plant& p) { return p.prevPlant; }
Herbivore* const& kindNext(const Herbivore& h) { return h.nextOfKind; }
Herbivore* const& kindPrev(const Herbivore& h) { return h.prevOfKind; }
Carnivore* const& kindNext(const Carnivore& c) { return c.nextOfKind; }

// The prefetch helpers are inlined by force: left as calls, a function that only prefetches may
// be dropped. Each asks for the lines from one member of an organism to another.
[[gnu::always_inline]] inline void askFor(const void* first, const void* last) {
  __builtin_prefetch(first, 1);
  __builtin_prefetch(last, 1);
}

// What eating reads and writes of an eater: its genomes, place, energy and, to learn the next
// eater, its link on.
template <class Eater>
[[gnu::always_inline]] inline void askForEater(const Eater& e) {
  askFor(&e.genome, &e.energy);
  __builtin_prefetch(&kindNext(e));
}

// What eating reads and writes of a prey: its genome, energy and place, its links, its kind
// links.
template <class Prey>
[[gnu::always_inline]] inline void askForPrey(const Prey& p) {
  askFor(&p.next, &kindPrev(p));
}

// What eating a prey will write besides the prey: its neighbours' links and its pixels. The
// prey itself was asked for a turn before, so its links have come.
template <class Prey>
[[gnu::always_inline]] inline void askForUnlink(const WalkPainter& painter, const Prey& prey) {
  if (const Prey* n = kindNext(prey)) __builtin_prefetch(&kindPrev(*n), 1);
  if (const Prey* n = kindPrev(prey)) __builtin_prefetch(&kindNext(*n), 1);
  if (const Organism* n = prey.next) __builtin_prefetch(&n->prev, 1);
  if (const Organism* n = prey.prev) __builtin_prefetch(&n->next, 1);
  painter.askForPixelToClear(prey.x, prey.y);
}

// The eaters take their turns in list order, each eating what the index finds for it, in rank
// order. Each turn also readies the next two: the preys of the eater two turns on are found
// and asked for, the neighbours and pixels of the next eater's preys asked for, and eaters are
// learnt from their list a few turns before theirs. A turn's preys are found before the
// turns ahead of it have eaten, so those taken meanwhile (forgotten) are passed over: what is
// left is what the index would find at the turn itself, in the same order.
template <class Eater, class Prey, class Range, class Eat>
void eatInTurn(const WalkPainter& painter, Eater* first, SpatialIndex<Prey>& preys, Range range, Eat eat) {
  constexpr int32_t learnAhead = 5;
  constexpr int32_t ring = 8;  // more than learnAhead: the eaters known, by turn
  constexpr int32_t lanes = SpatialIndex<Prey>::lanes;
  Eater* eaters[ring];
  int32_t known = 0;
  const auto learnUpTo = [&](int32_t turn) {
    while (known <= turn) {
      Eater* e = known == 0 ? first : eaters[(known - 1) % ring]->nextOfKind;
      if (e == nullptr) return;
      eaters[known % ring] = e;
      ++known;
      askForEater(*e);
    }
  };
  std::span<const int32_t> found[lanes];
  learnUpTo(learnAhead);
  for (int32_t turn = -2; turn < known; ++turn) {
    learnUpTo(turn + learnAhead);
    if (const int32_t ahead = turn + 2; ahead < known) {
      const Eater* e = eaters[ahead % ring];
      found[ahead % lanes] = preys.near(e->x, e->y, range(*e), ahead % lanes);
      for (int32_t rank : found[ahead % lanes]) askForPrey(*preys.member(rank));
      __builtin_prefetch(&nutrients[cellIndex(e->x, e->y)], 1);
    }
    if (const int32_t next = turn + 1; next >= 0 && next < known)
      for (int32_t rank : found[next % lanes])
        if (!preys.forgotten(rank)) askForUnlink(painter, *preys.member(rank));
    if (turn < 0) continue;
    Eater& eater = *eaters[turn % ring];
    for (int32_t rank : found[turn % lanes])
      if (!preys.forgotten(rank)) {
        eat(eater, *preys.member(rank));
        preys.forget(rank);
      }
  }
}

void herbivoresGrazeFast(const WalkPainter& painter, SpatialIndex<Plant>& plants) {
  eatInTurn(
      painter, living.herbivores, plants, [](const Herbivore&) { return grazeRange; },
      [&painter](Herbivore& h, Plant& p) { eatPlant(painter, h, p); });
}

void carnivoresHuntFast(const WalkPainter& painter, SpatialIndex<Herbivore>& herbivores) {
  for (Herbivore* h = living.herbivores; h != nullptr; h = h->nextOfKind) herbivores.add(h);
  herbivores.seal();
  eatInTurn(
      painter, living.carnivores, herbivores, [](const Carnivore& c) { return c.gene(huntRangeGene); },
      [&painter](Carnivore& c, Herbivore& h) { eatHerbivore(painter, c, h); });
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
  // Taking the surfaces selects the back buffer's bitmap, as the first eat's clear would; every
  // draw selects it, so a feeding that eats nothing cannot be told by it.
  const WalkPainter painter(dc);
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
    herbivoresGrazeFast(painter, plants);
  }
  SpatialIndex<Herbivore> herbivores(living.herbivoreCount);
  carnivoresHuntFast(painter, herbivores);
}
