// The program with its test seams reachable from the command line, for end-to-end tests of
// what the real binary cannot be made to do on demand:
//   --fail-organism N   the Nth organism allocation of seeding fails
//   --fail-grid         the grid's storage cannot be had
//   --carnivores K      after seeding, all but K carnivores go back to the inn
#include "display/window.h"
#include "habitat/nutrient_grid.h"
#include "habitat/organism_memory.h"
#include "habitat/population.h"

#include <cstdlib>
#include <cstring>

namespace {

int keptCarnivores = -1;

void thinCarnivores() {
  while (living.carnivoreCount > keptCarnivores) {
    Carnivore* c = living.carnivores;
    living.unlinkCarnivore(c);
    inn.pushCarnivore(c);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fail-organism") == 0 && i + 1 < argc)
      testing_seam::failOrganismMemoryAt(std::atoll(argv[++i]));
    else if (std::strcmp(argv[i], "--fail-grid") == 0)
      testing_seam::failNutrientAllocation(true);
    else if (std::strcmp(argv[i], "--carnivores") == 0 && i + 1 < argc)
      keptCarnivores = std::atoi(argv[++i]);
  }
  if (keptCarnivores >= 0) testing_seam::afterSeeding = thinCarnivores;
  char noArguments[] = "";
  return WinMain(nullptr, nullptr, noArguments, SW_SHOWDEFAULT);
}
