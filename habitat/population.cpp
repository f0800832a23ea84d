/*
 * Defines the three populations and the list operations that move organisms among them. pushInto
 * and unlinkFrom keep an organism's kind links and all-list links in step, and a pointer-to-member
 * template picks the kind's link pair, so each kind needs only a one-line wrapper. The addNew
 * methods construct a fresh organism in place in organism memory and push it onto the lists.
 */
#include "habitat/population.h"

#include "habitat/nutrient_grid.h"
#include "habitat/organism_memory.h"
#include "platform/random.h"

#include <new>

constinit Population living;
constinit Population inn;
constinit Population newborns;

namespace {

// Push and unlink for one kind list and the all list; Next/Prev name the kind links.
template <class T, T* T::*Next, T* T::*Prev>
void pushInto(T* o, T*& kindHead, Organism*& allHead, int32_t& count) {
  // o becomes the head of both lists, and the old heads' back links are patched only when a head
  // existed, so an empty list gets a lone node with null links.
  o->next = allHead;
  o->*Next = kindHead;
  o->prev = nullptr;
  o->*Prev = nullptr;
  if (kindHead != nullptr) kindHead->*Prev = o;
  if (allHead != nullptr) allHead->prev = o;
  ++count;
  kindHead = o;
  allHead = o;
}

template <class T, T* T::*Next, T* T::*Prev>
void unlinkFrom(T* o, T*& kindHead, Organism*& allHead, int32_t& count) {
  // Unlinking the last member leaves both heads null, because its next links are null.
  if (kindHead == o) kindHead = o->*Next;
  if (o->*Next != nullptr) (o->*Next)->*Prev = o->*Prev;
  if (o->*Prev != nullptr) (o->*Prev)->*Next = o->*Next;
  if (allHead == o) allHead = o->next;
  if (o->next != nullptr) o->next->prev = o->prev;
  if (o->prev != nullptr) o->prev->next = o->next;
  --count;
}

// Draws the position and the energy, then builds a T there with age 1.
template <class T>
T* build(int32_t energyBound) {
  const int32_t x = platform::rand() % fieldWidth;
  const int32_t y = platform::rand() % fieldHeight;
  // The remainder keeps energy below energyBound, so a new plant's energy is under 40.
  const int32_t energy = platform::rand() % energyBound;
  // Only sizeof(T) is asked for, and obtainOrganismMemory rounds it up to the block alignment, so
  // the block matches organismBlockBytes<T>.
  void* memory = obtainOrganismMemory(sizeof(T));
  if (memory == nullptr) return nullptr;
  return new (memory) T(x, y, energy, 1);
}

}  // namespace

void Population::pushPlant(Plant* p) {
  pushInto<Plant, &Plant::nextPlant, &Plant::prevPlant>(p, plants, all, plantCount);
}
void Population::pushHerbivore(Herbivore* h) {
  pushInto<Herbivore, &Herbivore::nextOfKind, &Herbivore::prevOfKind>(h, herbivores, all, herbivoreCount);
}
void Population::pushCarnivore(Carnivore* c) {
  pushInto<Carnivore, &Carnivore::nextOfKind, &Carnivore::prevOfKind>(c, carnivores, all, carnivoreCount);
}
void Population::unlinkPlant(Plant* p) {
  unlinkFrom<Plant, &Plant::nextPlant, &Plant::prevPlant>(p, plants, all, plantCount);
}
void Population::unlinkHerbivore(Herbivore* h) {
  unlinkFrom<Herbivore, &Herbivore::nextOfKind, &Herbivore::prevOfKind>(h, herbivores, all, herbivoreCount);
}
void Population::unlinkCarnivore(Carnivore* c) {
  unlinkFrom<Carnivore, &Carnivore::nextOfKind, &Carnivore::prevOfKind>(c, carnivores, all, carnivoreCount);
}

bool Population::addNewPlant() {
  Plant* p = build<Plant>(plantInitialEnergyBound);
  if (p == nullptr) return false;
  pushPlant(p);
  return true;
}

bool Population::addNewHerbivore() {
  Herbivore* h = build<Herbivore>(herbivoreInitialEnergyBound);
  if (h == nullptr) return false;
  pushHerbivore(h);
  return true;
}

bool Population::addNewCarnivore() {
  Carnivore* c = build<Carnivore>(carnivoreInitialEnergyBound);
  if (c == nullptr) return false;
  pushCarnivore(c);
  return true;
}
