#include "habitat/census.h"

#include "habitat/population.h"

namespace {

// One kind's tally. The sum is 64-bit: 800000 plants of age 3000 add up past 32 bits.
struct AgeTally {
  int32_t count = 0;
  int32_t maxAge = 0;
  int64_t sum = 0;

  void add(int32_t age) {
    ++count;
    if (age > maxAge) maxAge = age;
    sum += age;
  }
  // A kind with no member has mean age 0 rather than a division by zero.
  int32_t mean() const { return count == 0 ? 0 : static_cast<int32_t>(sum / count); }
};

}  // namespace

void takeCensus() {
  // Only the all list is read: the join has just appended newborns without counting them.
  int32_t total = 0;
  AgeTally plants, herbivores, carnivores;
  for (const Organism* o = living.all; o != nullptr; o = o->next) {
    ++total;
    if (isCarnivore(*o))
      carnivores.add(o->age);
    else if (isHerbivore(*o))
      herbivores.add(o->age);
    else if (isPlant(*o))
      plants.add(o->age);
  }
  living.total = total;
  living.plantCount = plants.count;
  living.herbivoreCount = herbivores.count;
  living.carnivoreCount = carnivores.count;
  living.plantMaxAge = plants.maxAge;
  living.herbivoreMaxAge = herbivores.maxAge;
  living.carnivoreMaxAge = carnivores.maxAge;
  living.carnivoreMeanAge = carnivores.mean();
  living.herbivoreMeanAge = herbivores.mean();
  living.plantMeanAge = plants.mean();
}
