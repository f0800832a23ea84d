#include "records/snapshot.h"

#include "habitat/generation.h"
#include "habitat/nutrient_grid.h"
#include "habitat/organism.h"
#include "habitat/population.h"
#include "records/local_time.h"
#include "records/number_reader.h"
#include "records/snapshot_testing.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// ---- Writing ----

// One row line: the value of every column, each followed by a blank.
bool writeRow(std::FILE* file, int32_t y) {
  char line[fieldWidth * 12 + 1];  // "-2147483648 " is the longest value
  char* end = line;
  for (int32_t x = 0; x < fieldWidth; ++x) {
    end = std::to_chars(end, line + sizeof line, nutrients[cellIndex(x, y)]).ptr;
    *end++ = ' ';
  }
  *end++ = '\n';
  return std::fwrite(line, 1, static_cast<std::size_t>(end - line), file) == static_cast<std::size_t>(end - line);
}

bool writeOrganism(std::FILE* file, const Organism& o) {
  int written = 0;
  if (isPlant(o)) {
    const auto& plant = static_cast<const Plant&>(o);
    written = std::fprintf(file, "plant %u %u ", o.genome.bits, plant.plantGenome.bits);
  } else if (isHerbivore(o)) {
    const auto& herbivore = static_cast<const Herbivore&>(o);
    written = std::fprintf(file, "herbivore %u %u %u ", o.genome.bits, herbivore.animalGenome.bits,
                           herbivore.kindGenome.bits);
  } else if (isCarnivore(o)) {
    const auto& carnivore = static_cast<const Carnivore&>(o);
    written = std::fprintf(file, "carnivore %u %u %u ", o.genome.bits, carnivore.animalGenome.bits,
                           carnivore.kindGenome.bits);
  }
  return written >= 0 && std::fprintf(file, "%d %d %d %d\n", o.x, o.y, o.age, o.energy) >= 0;
}

// Stops at the first write that fails: on a full disk the rest would fail as well.
bool writeWorld(std::FILE* file) {
  const TimeOfDay now = localTimeOfDay();
  if (std::fprintf(file, "%2d:%2d:%2d\n", now.hours, now.minutes, now.seconds) < 0) return false;
  if (std::fprintf(file, "%d\n%d %d\n", generation.load(), fieldWidth, fieldHeight) < 0) return false;
  for (int32_t y = 0; y < fieldHeight; ++y)
    if (!writeRow(file, y)) return false;
  for (const Organism* o = living.all; o != nullptr; o = o->next)
    if (!writeOrganism(file, *o)) return false;
  return true;
}

// ---- Listing ----

constexpr int firstLineCapacity = 10;                   // 9 characters and the terminator
constexpr std::size_t wordCapacity = 16;                // the rest of a kind word: 15 characters and the terminator
constexpr int32_t listedCell = 90 * fieldHeight + 150;  // column 90, row 150

// One set of fields serves every record of a listing: a field that a record's read does not
// reach keeps the value last read into it. The word buffer stands apart, so that a write past
// it would hit a sanitizer's red zone rather than the next field.
struct RecordFields {
  uint32_t firstGenome = 0;
  uint32_t plantSecondGenome = 0;
  uint32_t animalSecondGenome = 0;
  uint32_t animalThirdGenome = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t age = 0;
  int32_t energy = 0;
};

// The listing's grid, all cells 0. Fresh zeroed pages from calloc cost nothing until a read
// writes them, so a short file does not pay for the whole grid.
int32_t* obtainGridFromHeap() { return static_cast<int32_t*>(std::calloc(usedCells, sizeof(int32_t))); }
void releaseGridToHeap(int32_t* grid) { std::free(grid); }

int32_t* (*obtainGrid)() = obtainGridFromHeap;
void (*releaseGrid)(int32_t*) = releaseGridToHeap;

struct GridRelease {
  void operator()(int32_t* grid) const { releaseGrid(grid); }
};

bool matched(Scan scan) { return scan == Scan::matched; }

// Reads 540,000 values, y outside and x inside. Once a read is stuck every later one would fail
// at the same place, so the rest are not tried; their cells stay 0.
void readGrid(std::FILE* file, int32_t* grid) {
  for (int32_t y = 0; y < fieldHeight; ++y)
    for (int32_t x = 0; x < fieldWidth; ++x)
      if (readInt32(file, grid[cellIndex(x, y)]) == Scan::stuck) return;
}

// "%s %u %u %u %d %d %d %d": like the formatted read, it stops at the first field that fails.
void readAnimalRecord(std::FILE* file, char* word, RecordFields& f) {
  (void)(matched(readWord(file, word, wordCapacity)) && matched(readUint32(file, f.firstGenome)) &&
         matched(readUint32(file, f.animalSecondGenome)) && matched(readUint32(file, f.animalThirdGenome)) &&
         matched(readInt32(file, f.x)) && matched(readInt32(file, f.y)) && matched(readInt32(file, f.age)) &&
         matched(readInt32(file, f.energy)));
}

// "%s %u %u %d %d %d %d"
void readPlantRecord(std::FILE* file, char* word, RecordFields& f) {
  (void)(matched(readWord(file, word, wordCapacity)) && matched(readUint32(file, f.firstGenome)) &&
         matched(readUint32(file, f.plantSecondGenome)) && matched(readInt32(file, f.x)) &&
         matched(readInt32(file, f.y)) && matched(readInt32(file, f.age)) && matched(readInt32(file, f.energy)));
}

int32_t listSnapshot(std::FILE* file) {
  // The first line, the time, is taken up to its ninth character and not used.
  char firstLine[firstLineCapacity];
  if (std::fgets(firstLine, firstLineCapacity, file) == nullptr) firstLine[0] = '\0';
  int32_t generationRead = 0;
  int32_t width = 0;  // read past, never used: the listing always takes 900 x 600
  int32_t height = 0;
  readInt32(file, generationRead);
  if (matched(readInt32(file, width))) readInt32(file, height);

  const std::unique_ptr<int32_t, GridRelease> grid(obtainGrid());
  if (!grid) {
    std::printf("Buy more memory, it's cheap!\n");
    return 0;
  }
  readGrid(file, grid.get());
  std::printf("gen %d\n\n", generationRead);
  std::printf("Nutrient %d\n", grid.get()[listedCell]);

  // Every byte that starts no record is skipped: blanks, line ends, carriage returns, 0xFF.
  char word[wordCapacity] = {};
  RecordFields f;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    if (c == 'c' || c == 'h') {
      readAnimalRecord(file, word, f);
      std::printf("%c%s %u %u %u %d %d %d %d \n", c, word, f.firstGenome, f.animalSecondGenome, f.animalThirdGenome,
                  f.x, f.y, f.age, f.energy);
    } else if (c == 'p') {
      readPlantRecord(file, word, f);
      // The column goes through the unsigned conversion, as the listing always printed it.
      std::printf("%c%s %u %u %u %d %d %d\n", c, word, f.firstGenome, f.plantSecondGenome, static_cast<uint32_t>(f.x),
                  f.y, f.age, f.energy);
    }
  }
  return 1;
}

}  // namespace

void records::testing::setSnapshotGridSource(int32_t* (*obtain)(), void (*release)(int32_t*)) {
  obtainGrid = obtain != nullptr ? obtain : obtainGridFromHeap;
  releaseGrid = release != nullptr ? release : releaseGridToHeap;
}

int32_t writeSnapshot(const char* name) {
  std::FILE* file = std::fopen(name, "w");
  if (file == nullptr) return 0;
  const bool written = writeWorld(file);
  const bool flushed = std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  return written && flushed && closed ? 1 : 0;
}

int32_t dumpSnapshot(const char* name) {
  std::FILE* file = std::fopen(name, "r");
  if (file == nullptr) return 0;
  const int32_t result = listSnapshot(file);
  std::fclose(file);
  return result;
}
