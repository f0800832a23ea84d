#include "habitat/breeding.h"

#include "habitat/birth.h"
#include "habitat/breeding_fast.h"
#include "habitat/generation.h"
#include "habitat/newborn_join.h"
#include "habitat/relocation.h"
#include "habitat/walk_mode.h"

// A pass breeds carnivores, then herbivores, then plants. Each section walks living's list of
// its kind once; a parent's partner comes from a random walk of one cursor that lasts the
// whole section. Every draw of a birth, in order: the partner walk, the column and row
// offsets, the crossover cuts (genome first, the kind's own genomes after), then the mutation
// draws. A birth that finds the inn's list of its kind empty ends the whole pass, join and
// census included; its children wait in newborns for the next pass that completes.
//
// The sections here are the plain walks; breeding_fast.cpp holds the fast ones.

using namespace breeding_detail;

namespace {

// Walks the cursor on until a draw of rand() % count is at most the steps taken so far. A step
// from the last member goes to the second: the head can be chosen only until the cursor first
// leaves it.
template <class Kind>
typename Kind::Member* pickPartner(typename Kind::Member*& cursor, SectionDraws& draws) {
  const int32_t count = Kind::count(living);
  int32_t steps = 0;
  for (; platform::rand() % count > steps; ++steps) {
    auto* successor = Kind::next(cursor);
    cursor = successor != nullptr ? successor : Kind::next(Kind::head(living));
  }
  draws.partner += steps + 1;
  return cursor;
}

// False when a birth found the inn empty: the pass ends there.
template <class Kind>
bool breedSectionPlain(SectionDraws& draws) {
  auto* cursor = Kind::head(living);
  for (auto* parent = cursor; parent != nullptr; parent = Kind::next(parent)) {
    if (!mayBreed<Kind>(*parent)) continue;
    if (Kind::count(living) <= 1) return true;  // a kind alone has nobody to breed with
    if (!giveBirth<Kind>(*parent, Kind::genesOf(*pickPartner<Kind>(cursor, draws)), draws)) return false;
  }
  return true;
}

template <class Kind>
bool breedSection(SectionSeen<Kind>& seen) {
  SectionDraws draws;
  const bool completed =
      walkMode == WalkMode::fast ? breedSectionFast<Kind>(seen, draws) : breedSectionPlain<Kind>(draws);
  tally<Kind>(draws);
  return completed;
}

}  // namespace

void breedAll() {
  if constexpr (countingDraws) breedingDraws.clear();
  FastPassSeen seen;
  if (!breedSection<CarnivoreKind>(seen.carnivores)) return;
  if (!breedSection<HerbivoreKind>(seen.herbivores)) return;
  if (!breedSection<PlantKind>(seen.plants)) return;
  if (newborns.all == nullptr) return;
  if (walkMode == WalkMode::fast) {
    joinAfterFastPass(seen);
    layOutInWalkOrderWhenDue(generation.load());
  } else {
    joinNewbornsPlain();
  }
}

void joinNewborns() { joinNewbornsPlain(); }
