#pragma once
// A population: four intrusive, doubly linked, null-terminated lists (all organisms, plants,
// herbivores, carnivores) and the kind counts. It keeps heads only: no tails, no sentinels.
// It owns no organism; organisms move between the three populations and are never freed.
//
// A single organism moves by an unlink from one population followed at once by a push at the
// heads of the other's lists; the counts follow. The unlinked organism keeps its own links
// until the next push overwrites them, so a walk that may move the member it stands on takes
// the successor first. `total` and the age fields are written by the census alone.
//
// Thread: seeding fills the populations on the interface thread before the simulation thread
// exists; from then on only the simulation thread changes them.
#include "habitat/organism.h"

#include <cstdint>

struct Population {
  Organism* all = nullptr;
  Plant* plants = nullptr;
  Herbivore* herbivores = nullptr;
  Carnivore* carnivores = nullptr;
  int32_t total = 0;
  int32_t plantCount = 0;
  int32_t herbivoreCount = 0;
  int32_t carnivoreCount = 0;
  int32_t plantMaxAge = 0;
  int32_t herbivoreMaxAge = 0;
  int32_t carnivoreMaxAge = 0;
  int32_t plantMeanAge = 0;
  int32_t herbivoreMeanAge = 0;
  int32_t carnivoreMeanAge = 0;

  void pushPlant(Plant* plant);
  void pushHerbivore(Herbivore* herbivore);
  void pushCarnivore(Carnivore* carnivore);
  void unlinkPlant(Plant* plant);
  void unlinkHerbivore(Herbivore* herbivore);
  void unlinkCarnivore(Carnivore* carnivore);

  // Each builds one organism with random position, energy and genes and age 1, and pushes it.
  // Draw order: x, y, energy, then the constructor's genes. False when no memory could be had
  // for it: then nothing is linked or counted (the three draws are spent).
  bool addNewPlant();
  bool addNewHerbivore();
  bool addNewCarnivore();
};

inline constexpr int32_t plantInitialEnergyBound = 40;
inline constexpr int32_t herbivoreInitialEnergyBound = 200;
inline constexpr int32_t carnivoreInitialEnergyBound = 300;

// Constant-initialised and trivially destructible, so they exist before any other static
// object is set up and outlive every one of them.
extern constinit Population living;
extern constinit Population inn;
extern constinit Population newborns;
