#pragma once
// The join of the newborns to living, as the plain walks and the fast paths make it. Included
// by breeding's sources only; joinNewborns (breeding.h) is the public entry.
#include "habitat/census.h"
#include "habitat/organism.h"

namespace breeding_detail {

// Each append walks living's list to its tail, as the lists keep none; then the census.
void joinNewbornsLiteral();

// One walk of living's all list finds the four tails and counts the census on the way.
void joinNewbornsWalking();

// The census of newborns, walking their all list.
void countNewborns(CensusTally& census);

// Appends newborns' lists behind the given tails of living's lists (null where living's list
// is empty) and empties newborns; the counts are left to the census.
void appendNewborns(Organism* last, Plant* lastPlant, Herbivore* lastHerbivore, Carnivore* lastCarnivore);

}  // namespace breeding_detail
