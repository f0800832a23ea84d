#pragma once
// Breeding's fast sections and the join after them. Included by breeding's sources only.
#include "habitat/birth.h"
#include "habitat/seeding.h"

#include <cstddef>
#include <cstdint>

namespace breeding_detail {

// What a fast section saw of its kind list that the join and the census need: after a
// completed pass nothing has changed it.
template <class Kind>
struct SectionSeen {
  typename Kind::Member* tail = nullptr;
  uint32_t size = 0;
  int32_t maxAge = 0;
  int64_t ageSum = 0;
  uint32_t born = 0;  // children the section put into newborns
};

struct FastPassSeen {
  SectionSeen<CarnivoreKind> carnivores;
  SectionSeen<HerbivoreKind> herbivores;
  SectionSeen<PlantKind> plants;
};

// The section from arrays of its kind list that live as long as the section: the same births,
// in the same order, from the same draws as the plain section. False when a birth found the
// inn empty.
template <class Kind>
bool breedSectionFast(SectionSeen<Kind>& seen, SectionDraws& draws);

// The join and the census after a pass whose three sections ran fast and completed, from what
// they saw. Newborns is not empty.
void joinAfterFastPass(const FastPassSeen& seen);

// The scratch that the largest section of kinds this many takes.
std::size_t sectionBytesFor(const KindCounts& capacity);

}  // namespace breeding_detail
