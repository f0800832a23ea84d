#pragma once
// The census: recounts living's total and kind counts from its all list and sets each kind's
// maximum and mean age. Runs only at the end of a breeding pass that joined newborns.
#include "habitat/organism.h"
#include "habitat/organism_kind.h"

#include <cstdint>

void takeCensus();

// The census's running counts, for a walk that counts living's all list while it does
// something else on the way (the fast join walks to the list's tail anyway). Counting every
// member of the all list, in any order, and then store() gives what takeCensus gives.
class CensusTally {
public:
  void count(const Organism& o);
  // As many count() calls for `members` organisms of one kind with that greatest and summed age.
  void countKind(OrganismKind kind, int32_t members, int32_t maxAge, int64_t ageSum);
  // Writes total, the kind counts and the ages into living.
  void store() const;

private:
  // One kind's tally. The sum is 64-bit: 800000 plants of age 3000 add up past 32 bits.
  struct AgeTally {
    int32_t count = 0;
    int32_t maxAge = 0;
    int64_t sum = 0;

    void add(int32_t age) { add(1, age, age); }
    void add(int32_t members, int32_t greatest, int64_t ageSum) {
      if (members == 0) return;  // no member, no age: the maximum stays
      count += members;
      if (greatest > maxAge) maxAge = greatest;
      sum += ageSum;
    }
    // A kind with no member has mean age 0 rather than a division by zero.
    int32_t mean() const { return count == 0 ? 0 : static_cast<int32_t>(sum / count); }
  };

  int32_t total_ = 0;
  AgeTally plants_, herbivores_, carnivores_;
};
