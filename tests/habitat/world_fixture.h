#pragma once
// Small hand-made worlds for the rules' tests: a window and back buffer to draw on, the grid,
// organisms with chosen genes pushed into the three global populations, and the populations'
// invariants. Every organism a test makes goes into a population; the fixture frees them all.
#include "habitat/organism.h"
#include "habitat/population.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Creates the test window once (its creation makes windowDC, bufferDC and bufferBitmap) and
// allocates the grid once.
void ensureDisplayAndGrid();

// Deletes every organism on the lists of living, inn and newborns and empties the three.
void freeAllOrganisms();

// The organism genes as gene() reads them (each 1..8).
Genome organismGenome(int32_t metabolism, int32_t intake, int32_t yield, int32_t maturity);

// A carnivore kind genome whose hunting range (gene 5) is `range` (1..16); other genes 1.
Genome carnivoreKindGenome(int32_t range);

// New organisms at (x, y), age 1, with the given energy and organism genes. The constructors
// draw their genes from the generator: make organisms before scripting draws.
template <class T>
T* makeOrganism(int32_t x, int32_t y, int32_t energy, Genome genes = organismGenome(1, 1, 1, 1)) {
  T* o = new T(x, y, energy, 1);
  o->genome = genes;
  return o;
}

enum class Kind { plant, herbivore, carnivore };

// makeOrganism of the kind; pushByKind pushes by the organism's exact type.
Organism* makeOfKind(Kind kind, int32_t x, int32_t y, int32_t energy, Genome genes = organismGenome(1, 1, 1, 1));
void pushByKind(Population& p, Organism* o);
std::vector<Organism*> kindList(const Population& p, Kind kind);
int32_t kindCount(const Population& p, Kind kind);

// The pixel at (x, y) of the window and of the back buffer.
COLORREF windowPixel(int32_t x, int32_t y);
COLORREF bufferPixel(int32_t x, int32_t y);

// Every kind count equals its list's length in the three populations, the all list holds
// exactly the members of the kind lists, no organism is in two populations or twice in one,
// and every position lies in the world.
testing::AssertionResult populationsAreSound();

std::vector<Organism*> allList(const Population& p);
std::vector<Organism*> plantList(const Population& p);
std::vector<Organism*> herbivoreList(const Population& p);
std::vector<Organism*> carnivoreList(const Population& p);

// The statistics update reduced to its advance of the generation number.
void advanceGeneration();
// One generation as the loop runs it, with advanceGeneration for the statistics update.
void runGeneration();

// Frees every organism and sets the grid, the surfaces and the generation as a fresh world has
// them (below); for tests that build a world again within one test.
void emptyWorld();

// A fresh world for each test: grid cells at 100, empty populations, black surfaces where the
// tests draw, generation 0.
struct WorldTest : testing::Test {
  void SetUp() override;
  void TearDown() override;
};
