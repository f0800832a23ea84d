#pragma once
// The upkeep walk's order of living's all list (walk_order.h), which breeding's join extends
// with the newborns it links behind the tail.
#include "habitat/organism.h"
#include "habitat/walk_order.h"

class AllWalkOrder : public WalkOrder<Organism> {
public:
  // A walk of living's all list begins.
  void start();
  using WalkOrder<Organism>::start;
};

extern AllWalkOrder allWalkOrder;
