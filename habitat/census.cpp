/*
 * Tallies organisms by kind, either one at a time during a walk or a whole kind at once from
 * figures already gathered, then writes each kind's count, greatest age and mean age, and the
 * total, into living.
 */
#include "habitat/census.h"

#include "habitat/organism_kind.h"
#include "habitat/population.h"

void CensusTally::count(const Organism& o) {
  ++total_;
  switch (kindOf(o)) {  // carnivore, then herbivore, then plant; none counts in total only
    case OrganismKind::carnivore: carnivores_.add(o.age); break;
    case OrganismKind::herbivore: herbivores_.add(o.age); break;
    case OrganismKind::plant: plants_.add(o.age); break;
    case OrganismKind::none: break;
  }
}

// Adds a whole kind in one step; members given as none still raise the total.
void CensusTally::countKind(OrganismKind kind, int32_t members, int32_t maxAge, int64_t ageSum) {
  total_ += members;
  switch (kind) {
    case OrganismKind::carnivore: carnivores_.add(members, maxAge, ageSum); break;
    case OrganismKind::herbivore: herbivores_.add(members, maxAge, ageSum); break;
    case OrganismKind::plant: plants_.add(members, maxAge, ageSum); break;
    case OrganismKind::none: break;
  }
}

// Overwrites every census field of living, so each kind must be counted into this tally before it
// is stored.
void CensusTally::store() const {
  living.total = total_;
  living.plantCount = plants_.count;
  living.herbivoreCount = herbivores_.count;
  living.carnivoreCount = carnivores_.count;
  living.plantMaxAge = plants_.maxAge;
  living.herbivoreMaxAge = herbivores_.maxAge;
  living.carnivoreMaxAge = carnivores_.maxAge;
  living.carnivoreMeanAge = carnivores_.mean();
  living.herbivoreMeanAge = herbivores_.mean();
  living.plantMeanAge = plants_.mean();
}

void takeCensus() {
  // Only the all list is read: the join has just appended newborns without counting them.
  CensusTally tally;
  for (const Organism* o = living.all; o != nullptr; o = o->next) tally.count(*o);
  tally.store();
}
