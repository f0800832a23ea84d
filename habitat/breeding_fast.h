#pragma once
// Breeding's fast sections and the join after them. Included by breeding.cpp only.
#include "habitat/birth.h"

namespace breeding_detail {

// Before a pass: no section has been indexed yet.
void forgetIndexedSections();

// Walks living's list of the kind into the section's arrays; false when their memory cannot be
// had (the plain section then runs instead).
template <class Kind>
bool indexSection();

// The section from its arrays: the same births, in the same order, from the same draws as the
// plain section. False when a birth found the inn empty.
template <class Kind>
bool breedIndexedSection(SectionDraws& draws);

// The join and the census after a pass whose three sections all ran indexed, from what they
// saw; false (and nothing done) when one of them did not.
bool joinAfterIndexedSections();

}  // namespace breeding_detail
