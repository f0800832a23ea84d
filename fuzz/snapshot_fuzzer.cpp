// libFuzzer target: the snapshot reader on any bytes at all. Each input goes into a memory file
// that the reader opens by its name, as it opens any snapshot; the listing goes to /dev/null.
//
// The reader takes a grid of 2 MB from the heap in every call. Under AddressSanitizer each such
// allocation costs milliseconds of page faults, so while fuzzing the grid comes from one global
// buffer (with the sanitizer's red zone behind it), cleared for every call, and every grid
// handed out must come back. With SNAPSHOT_FUZZ_HEAP_GRID=1 in the environment the reader
// takes its grid from the heap as in the program (fuzz.sh runs the seeds so).
#include "habitat/nutrient_grid.h"
#include "records/snapshot.h"
#include "records/snapshot_testing.h"

#include <sys/mman.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int memoryFile = -1;
std::string memoryFileName;

int32_t sharedGrid[usedCells];
int gridsOut = 0;

int32_t* obtainSharedGrid() {
  if (gridsOut++ != 0) std::abort();
  std::memset(sharedGrid, 0, sizeof sharedGrid);
  return sharedGrid;
}

void releaseSharedGrid(int32_t* grid) {
  if (grid != sharedGrid || --gridsOut != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  memoryFile = memfd_create("snapshot", 0);
  if (memoryFile < 0 || std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  memoryFileName = "/proc/self/fd/" + std::to_string(memoryFile);
  const char* heap = std::getenv("SNAPSHOT_FUZZ_HEAP_GRID");
  if (heap == nullptr || std::strcmp(heap, "1") != 0)
    records::testing::setSnapshotGridSource(obtainSharedGrid, releaseSharedGrid);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (ftruncate(memoryFile, 0) != 0) std::abort();
  for (size_t done = 0; done < size;) {
    const ssize_t written = pwrite(memoryFile, data + done, size - done, static_cast<off_t>(done));
    if (written <= 0) std::abort();
    done += static_cast<size_t>(written);
  }
  // The file is there, so whatever it holds the listing must reach its end, and give its grid back.
  if (dumpSnapshot(memoryFileName.c_str()) != 1 || gridsOut != 0) std::abort();
  return 0;
}
