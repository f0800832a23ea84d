#include "habitat/upkeep.h"

#include "display/drawing.h"
#include "habitat/all_walk_order.h"
#include "habitat/nutrient_grid.h"
#include "habitat/population.h"
#include "habitat/seeding.h"
#include "habitat/walk_mode.h"

#include <cstdint>

namespace {

// How far ahead of the walk, by the last walk's order, each thing is asked for: an organism's
// lines, as far as an animal's reach whatever its class (reading its class first to choose
// waited on it); the pixels it will be drawn on, by its place.
constexpr std::size_t organismAhead = 32;
constexpr std::size_t pixelAhead = 8;

// Inlined by force: left as a call, a function that only prefetches may be dropped.
[[gnu::always_inline]] inline void askAhead(const WalkPainter& painter) {
  if (const char* o = reinterpret_cast<const char*>(allWalkOrder.ahead(organismAhead))) {
    __builtin_prefetch(o, 1);
    __builtin_prefetch(o + sizeof(Organism), 1);
    __builtin_prefetch(o + sizeof(Animal) - 1, 1);
  }
  if (const Organism* o = allWalkOrder.ahead(pixelAhead)) painter.askForPixel(o->x, o->y);
}

// kill, clearing through the painter of the walk that kills (a context, or a walk's painter).
template <class Painter>
void killWith(const Painter& painter, Organism& organism) {
  const int32_t x = organism.x;
  const int32_t y = organism.y;
  clearPixel(painter, x, y);
  // The body returns to the soil whatever the cell holds: no ceiling test here.
  nutrients[cellIndex(x, y)] += organism.gene(yieldGene);
  if (isPlant(organism)) {
    auto* p = static_cast<Plant*>(&organism);
    living.unlinkPlant(p);
    inn.pushPlant(p);
  } else if (isHerbivore(organism)) {
    auto* h = static_cast<Herbivore*>(&organism);
    living.unlinkHerbivore(h);
    inn.pushHerbivore(h);
  } else if (isCarnivore(organism)) {
    auto* c = static_cast<Carnivore*>(&organism);
    living.unlinkCarnivore(c);
    inn.pushCarnivore(c);
  }
}

// One organism's upkeep, inlined by force into the walks: a call for each member cost a fifth
// of the walk.
template <class Painter>
[[gnu::always_inline]] inline void upkeepInWalk(const Painter& painter, Organism& organism) {
  organism.energy -= organism.gene(metabolismGene);
  organism.age += 1;
  stepAndPaint(painter, organism);
  // Tested after the paint: a starving animal shows at its new place for a moment, then clears.
  if (organism.energy < 1) killWith(painter, organism);
}

}  // namespace

Organism* cursor = nullptr;

void upkeepAll(HDC dc) {
  if (walkMode == WalkMode::plain) {
    for (cursor = living.all; cursor != nullptr;) {
      // Take the successor first: a death moves this organism to the inn's lists.
      Organism* successor = cursor->next;
      upkeepInWalk(dc, *cursor);
      cursor = successor;
    }
    return;
  }
  // The same walk, asking ahead by the last walk's order (walk_order.h).
  allWalkOrder.start();
  if (living.all != nullptr) {
    // Every member draws, the first as soon as its turn comes: the surfaces are taken for all.
    const WalkPainter painter(dc);
    for (cursor = living.all; cursor != nullptr;) {
      Organism* successor = cursor->next;
      const uint32_t handle = organismHandle(cursor);
      if (allWalkOrder.visit(handle)) askAhead(painter);
      upkeepInWalk(painter, *cursor);
      if (cursor->energy >= 1) allWalkOrder.keep(handle);
      cursor = successor;
    }
  }
  allWalkOrder.finish();
}

void upkeep(HDC dc, Organism& organism) { upkeepInWalk(dc, organism); }

void killIfStarved(HDC dc, Organism* organism) {
  if (organism != nullptr && organism->energy < 1) kill(dc, *organism);
}

void kill(HDC dc, Organism& organism) { killWith(dc, organism); }
