/*
 * Reduces the whole test world to a map of named 64-bit numbers, so that two runs can be compared
 * entry by entry. Each entry comes from an order-sensitive Hash fed with fixed-width values:
 * organisms field by field in one list's order, population counters, grid cells, every pixel of
 * both surfaces and the console bytes. Reading the generator's next number is the only step that
 * changes the world.
 */
#include "tests/habitat/world_digest.h"

#include "display/drawing.h"
#include "habitat/generation.h"
#include "habitat/nutrient_grid.h"
#include "habitat/organism_kind.h"
#include "habitat/population.h"
#include "platform/random.h"
#include "tests/habitat/world_fixture.h"

#include <cstring>

namespace {

// Each add folds the previous state into the new value before mixing, so the result depends on the
// order of the values and not only on which values were added.
class Hash {
public:
  void add(uint64_t v) {
    uint64_t z = v + 0x9E3779B97F4A7C15u + (state_ << 6) + (state_ >> 2);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    state_ ^= z ^ (z >> 31);
    ++count_;
  }
  void add(const Genome& g) {
    add(g.bits);
    add(static_cast<uint32_t>(g.length));
  }
  // Folding in count_ makes the number of adds part of the result.
  uint64_t value() const { return state_ ^ count_; }

private:
  uint64_t state_ = 0;
  uint64_t count_ = 0;
};

void addOrganism(Hash& h, const Organism& o) {
  h.add(static_cast<uint64_t>(kindOf(o)));
  // Fields are hashed by their 32-bit pattern, so -1 enters as 0xFFFFFFFF.
  for (int32_t v : {o.x, o.y, o.energy, o.age}) h.add(static_cast<uint32_t>(v));
  h.add(o.genome);
  if (isPlant(o)) h.add(static_cast<const Plant&>(o).plantGenome);
  if (const auto* a = dynamic_cast<const Animal*>(&o)) {
    h.add(a->animalGenome);
    for (double w : a->directionWeights) {
      uint64_t bits;
      // Weights are hashed by their bit pattern, so 0.0 and -0.0 give different values.
      std::memcpy(&bits, &w, sizeof bits);
      h.add(bits);
    }
  }
  if (isHerbivore(o)) h.add(static_cast<const Herbivore&>(o).kindGenome);
  if (isCarnivore(o)) h.add(static_cast<const Carnivore&>(o).kindGenome);
}

// Next names the link to follow, so one template walks the all list and each kind list; the same
// members in another order give another value.
template <class T, T* T::*Next>
uint64_t listDigest(const T* head) {
  Hash h;
  for (const T* o = head; o != nullptr; o = o->*Next) addOrganism(h, *o);
  return h.value();
}

void digestPopulation(WorldDigest& d, const std::string& name, const Population& p) {
  Hash counts;
  for (int32_t v : {p.total, p.plantCount, p.herbivoreCount, p.carnivoreCount, p.plantMaxAge, p.herbivoreMaxAge,
                    p.carnivoreMaxAge, p.plantMeanAge, p.herbivoreMeanAge, p.carnivoreMeanAge})
    counts.add(static_cast<uint32_t>(v));
  d[name + " counts and ages"] = counts.value();
  d[name + " all list"] = listDigest<Organism, &Organism::next>(p.all);
  d[name + " plant list"] = listDigest<Plant, &Plant::nextPlant>(p.plants);
  d[name + " herbivore list"] = listDigest<Herbivore, &Herbivore::nextOfKind>(p.herbivores);
  d[name + " carnivore list"] = listDigest<Carnivore, &Carnivore::nextOfKind>(p.carnivores);
}

}  // namespace

WorldDigest digestWorld(const std::string& console, uint64_t drawsMade) {
  WorldDigest d;
  digestPopulation(d, "living", living);
  digestPopulation(d, "inn", inn);
  digestPopulation(d, "newborns", newborns);
  Hash grid;
  for (int32_t i = 0; i < usedCells; ++i) grid.add(static_cast<uint32_t>(nutrients[i]));
  d["grid"] = grid.value();
  Hash window, buffer;
  for (int32_t y = 0; y < fieldHeight; ++y)
    for (int32_t x = 0; x < fieldWidth; ++x) {
      window.add(windowPixel(x, y));
      buffer.add(bufferPixel(x, y));
    }
  d["window"] = window.value();
  d["back buffer"] = buffer.value();
  d["draws made"] = drawsMade;
  d["next draw"] = static_cast<uint64_t>(platform::rand());
  d["generation"] = static_cast<uint64_t>(generation.load());
  Hash text;
  // Going through unsigned char keeps a byte such as 0xE9 as 233 instead of sign-extending it.
  for (char c : console) text.add(static_cast<unsigned char>(c));
  d["console"] = text.value();
  return d;
}
