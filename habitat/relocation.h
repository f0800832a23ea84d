#pragma once
// Laying the living organisms out in the order their lists are walked. Births take their
// organisms from the heads of the inn's lists, where deaths put theirs, so after a while the
// members of a list lie scattered over the organisms' memory in no order, and every walk waits
// on each member in turn. A relocation moves the living plants into the first blocks of the
// plants' memory, one after another in their list's order, and the living herbivores likewise
// into theirs; the all list, which holds each kind in its kind list's order, then meets them
// at rising addresses. The carnivores, a few thousand at most, stay where they are.
//
// An organism's whole object moves with it (an animal's direction weights, fixed when its
// object was first built, are its own state), and every pointer to it follows: the links of
// its neighbours in the all list and its kind list, the populations' heads and the upkeep
// cursor. An organism of the inn or of newborns that stood in a block wanted moves to the block
// left, its lists mended likewise. No list's order, no field and no count changes: what the
// rules do afterwards is what they would have done. The walk orders (walk_hint.h,
// all_walk_order.h) are given the new places: the plant hint as the plants move, upkeep's order
// renumbered afterwards.
//
// It works in place, one exchange of two objects at a time, and needs no other memory. Only
// organisms in organism memory have blocks to move to: a list of other organisms stays as it is.
//
// Thread: the simulation thread only, between phases.
#include <cstdint>

// Moves living's plants and herbivores into their lists' order, as above.
void layOutInWalkOrder();

// How many generations pass between two relocations on the fast paths. A relocation costs
// about as much as a generation's feeding. After it, as births scatter the
// lists' tails, a dense world's walks slow by a few hundredths a generation (upkeep's by up
// to a tenth): there a relocation every second generation pays best. An equilibrium of a few
// tens of thousands of plants slows by a hundredth a generation, and a relocation every
// fourth generation takes a tenth off its generations. The count is the living plants after
// the join.
inline constexpr int32_t relocationInterval = 2;
inline constexpr int32_t sparseRelocationInterval = 4;
inline constexpr int32_t manyPlants = 60000;

// After breeding's join on the fast paths: lays out the living when the generation's number is
// a multiple of the interval for the plants living.
void layOutInWalkOrderWhenDue(int32_t generationNumber);
