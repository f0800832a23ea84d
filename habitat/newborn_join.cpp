#include "habitat/newborn_join.h"

#include "habitat/organism_kind.h"
#include "habitat/population.h"

namespace breeding_detail {
namespace {

// Appends the list that newcomers heads behind a known tail of head's list; an empty list takes
// the newcomers whole.
template <class T, T* T::*Next, T* T::*Prev>
void appendAt(T*& head, T* last, T* newcomers) {
  if (newcomers == nullptr) return;
  if (head == nullptr) {
    head = newcomers;
    return;
  }
  last->*Next = newcomers;
  newcomers->*Prev = last;
}

}  // namespace

void countNewborns(CensusTally& census) {
  for (const Organism* o = newborns.all; o != nullptr; o = o->next) census.count(*o);
}

void appendNewborns(Organism* last, Plant* lastPlant, Herbivore* lastHerbivore, Carnivore* lastCarnivore) {
  appendAt<Organism, &Organism::next, &Organism::prev>(living.all, last, newborns.all);
  appendAt<Plant, &Plant::nextPlant, &Plant::prevPlant>(living.plants, lastPlant, newborns.plants);
  appendAt<Herbivore, &Herbivore::nextOfKind, &Herbivore::prevOfKind>(living.herbivores, lastHerbivore,
                                                                      newborns.herbivores);
  appendAt<Carnivore, &Carnivore::nextOfKind, &Carnivore::prevOfKind>(living.carnivores, lastCarnivore,
                                                                      newborns.carnivores);
  newborns = Population{};
}

// The members of a kind stand in the all list in their kind list's order, so the last of each
// kind met is its kind list's tail. The newborns are counted before they are appended.
void joinNewbornsPlain() {
  if (newborns.all == nullptr) return;
  CensusTally census;
  Organism* last = nullptr;
  Plant* lastPlant = nullptr;
  Herbivore* lastHerbivore = nullptr;
  Carnivore* lastCarnivore = nullptr;
  for (Organism* o = living.all; o != nullptr; o = o->next) {
    last = o;
    census.count(*o);
    switch (kindOf(*o)) {
      case OrganismKind::plant: lastPlant = static_cast<Plant*>(o); break;
      case OrganismKind::herbivore: lastHerbivore = static_cast<Herbivore*>(o); break;
      case OrganismKind::carnivore: lastCarnivore = static_cast<Carnivore*>(o); break;
      case OrganismKind::none: break;
    }
  }
  countNewborns(census);
  appendNewborns(last, lastPlant, lastHerbivore, lastCarnivore);
  census.store();
}

}  // namespace breeding_detail
