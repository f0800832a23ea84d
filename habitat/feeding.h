#pragma once
// Feeding and predation, once per generation on the simulation thread: plants draw from their
// cells, herbivores graze the plants within grazeRange, carnivores hunt the herbivores within
// their hunting range. Eaten organisms are cleared from the screen and go back to the inn.
#include "platform/win32.h"

#include <cstdint>

inline constexpr int32_t grazeRange = 10;  // squared distance

// The three phases in list order, clearing eaten organisms' pixels through dc.
void feedAll(HDC dc);

// The same with every herbivore walking the whole living plant list and every carnivore the
// whole living herbivore list: the reference that any faster walk must match.
void feedAllPlain(HDC dc);
