#pragma once
// An organism's kind by its exact dynamic type, as the kind tests give it, in one look-up for
// the walks that sort every organism of a list. Every organism of a class shares that class's
// one type_info object in this program, so the addresses decide; the full comparison stays as
// the fallback should they ever not.
#include "habitat/organism.h"

#include <typeinfo>

enum class OrganismKind { carnivore, herbivore, plant, none };

inline OrganismKind kindOf(const Organism& o) {
  const std::type_info& type = typeid(o);
  if (&type == &typeid(Carnivore)) return OrganismKind::carnivore;
  if (&type == &typeid(Herbivore)) return OrganismKind::herbivore;
  if (&type == &typeid(Plant)) return OrganismKind::plant;
  if (type == typeid(Carnivore)) return OrganismKind::carnivore;
  if (type == typeid(Herbivore)) return OrganismKind::herbivore;
  if (type == typeid(Plant)) return OrganismKind::plant;
  return OrganismKind::none;
}
