#include "habitat/upkeep.h"

#include "display/drawing.h"
#include "habitat/nutrient_grid.h"
#include "habitat/population.h"

Organism* cursor = nullptr;

void upkeepAll(HDC dc) {
  for (cursor = living.all; cursor != nullptr;) {
    // Take the successor first: a death moves this organism to the inn's lists.
    Organism* successor = cursor->next;
    upkeep(dc, *cursor);
    cursor = successor;
  }
}

void upkeep(HDC dc, Organism& organism) {
  organism.energy -= organism.gene(metabolismGene);
  organism.age += 1;
  stepAndPaint(dc, organism);
  // Tested after the paint: a starving animal shows at its new place for a moment, then clears.
  killIfStarved(dc, &organism);
}

void killIfStarved(HDC dc, Organism* organism) {
  if (organism != nullptr && organism->energy < 1) kill(dc, *organism);
}

void kill(HDC dc, Organism& organism) {
  const int32_t x = organism.x;
  const int32_t y = organism.y;
  clearPixel(dc, x, y);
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
