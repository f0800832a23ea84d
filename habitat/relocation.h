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
// all_walk_order.h) are rebuilt for the new places.
//
// It works in place, one exchange of two objects at a time, and needs no other memory. Only
// organisms in organism memory have blocks to move to: a list of other organisms stays as it is.
//
// Thread: the simulation thread only, between phases.
#include <cstdint>

// Moves living's plants and herbivores into their lists' order, as above.
void layOutInWalkOrder();

// How many generations pass between two relocations on the fast paths. In a dense world a
// generation's births renew a quarter of the living or more, which scatters the lists' tails
// again at once; a relocation costs about as much as what it saves in a generation's walks.
inline constexpr int32_t relocationInterval = 2;

// After breeding's join on the fast paths: lays out the living every relocationInterval-th
// generation, by its number.
void layOutInWalkOrderWhenDue(int32_t generationNumber);
