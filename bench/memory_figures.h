#pragma once
// Peak resident memory set against what the world itself needs: every organism's own bytes
// (each class's size times its count at seeding), the grid and the two surfaces.
#include <cstdio>

void reportMemory(std::FILE* stream);
