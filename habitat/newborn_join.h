#pragma once
// The join of the newborns to living: the plain join here, and the parts that the fast join
// (after a pass whose sections all ran fast, breeding_fast.cpp) shares with it. Included by
// breeding's sources only; joinNewborns (breeding.h) is the public entry.
#include "habitat/census.h"
#include "habitat/organism.h"

namespace breeding_detail {

// One walk of living's all list finds the four tails and counts the census on the way; nothing
// when newborns is empty. Every pass that does not end in the fast join ends here.
void joinNewbornsPlain();

// The census of newborns, walking their all list.
void countNewborns(CensusTally& census);

// Appends newborns' lists behind the given tails of living's lists (null where living's list
// is empty) and empties newborns; the counts are left to the census.
void appendNewborns(Organism* last, Plant* lastPlant, Herbivore* lastHerbivore, Carnivore* lastCarnivore);

}  // namespace breeding_detail
