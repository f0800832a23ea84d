// Writes the fuzzer's seed snapshots into the directory given, with the real writer: a small
// world, an empty world, the small world cut off in its grid, and the small world with carriage
// returns before its line feeds (as files from Windows have them). Since every snapshot holds
// 540,000 values, far beyond what the fuzzer can mutate quickly, two more seeds keep only the
// header and the organism lines of the small world (the grid reads stop at the first record),
// one of them with carriage returns.
#include "habitat/generation.h"
#include "habitat/nutrient_grid.h"
#include "habitat/population.h"
#include "platform/random.h"
#include "records/local_time.h"
#include "records/local_time_testing.h"
#include "records/snapshot.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string withCarriageReturns(std::string text) {
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
  return text;
}

bool addSmallWorld() {
  platform::srand(57);
  for (int i = 0; i < 4; ++i)
    if (!living.addNewPlant() || !living.addNewHerbivore() || !living.addNewCarnivore()) return false;
  living.all->energy = -3;  // a dying one, as a snapshot between generations can hold
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !allocateNutrients() || !addSmallWorld()) {
    std::fprintf(stderr, "usage: make_seeds <directory>\n");
    return 1;
  }
  setenv("TZ", "UTC", 1);
  records::testing::fixClock(9 * 3600 + 5 * 60 + 3);
  for (int32_t i = 0; i < usedCells; ++i) nutrients[i] = i % 997 == 0 ? 15000 + i % 89 : initialNutrients - i % 7;
  generation = 57;
  const std::string dir = argv[1];
  const std::string small = dir + "/small-world.snapshot";
  if (writeSnapshot(small.c_str()) != 1) return 1;

  const std::string written = readFile(small);
  writeFile(dir + "/crlf.snapshot", withCarriageReturns(written));
  writeFile(dir + "/cut-off.snapshot", written.substr(0, 3000));
  std::size_t rowsStart = 0;
  for (int line = 0; line < 3; ++line) rowsStart = written.find('\n', rowsStart) + 1;
  const std::string noGrid = written.substr(0, rowsStart) + written.substr(written.find("carnivore"));
  writeFile(dir + "/no-grid.snapshot", noGrid);
  writeFile(dir + "/no-grid-crlf.snapshot", withCarriageReturns(noGrid));

  living = Population{};  // its organisms stay allocated, as they do in the program
  return writeSnapshot((dir + "/empty-world.snapshot").c_str()) == 1 ? 0 : 1;
}
