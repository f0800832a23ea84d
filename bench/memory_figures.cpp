/*
 * Sets the process's peak resident memory beside an estimate of what the world needs: each kind's
 * size times its seeding capacity, the grid's cells, and the two pixel surfaces. reportMemory
 * reads both figures and prints them with their ratio.
 */
#include "bench/memory_figures.h"

#include "display/drawing.h"
#include "display/main_window.h"
#include "habitat/nutrient_grid.h"
#include "habitat/organism.h"
#include "habitat/seeding.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// VmHWM of /proc/self/status, in bytes; 0 when it cannot be read.
uint64_t peakResidentBytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  uint64_t kilobytes = 0;
  // Every line is read and the last VmHWM line found wins; the figure is in kilobytes, hence the
  // later times 1024. No such line leaves 0.
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::strncmp(line, "VmHWM:", 6) == 0) kilobytes = std::strtoull(line + 6, nullptr, 10);
  std::fclose(status);
  return kilobytes * 1024;
}

uint64_t worldBytes() {
  RECT client{};
  GetClientRect(mainWindow, &client);
  const uint64_t organisms = uint64_t{sizeof(Plant)} * innCapacity.plants +
                             uint64_t{sizeof(Herbivore)} * innCapacity.herbivores +
                             uint64_t{sizeof(Carnivore)} * innCapacity.carnivores;
  const uint64_t grid = uint64_t{sizeof(int32_t)} * gridStorageCells;
  // One COLORREF per pixel, for the back buffer's bufferWidth by bufferHeight and for the window's
  // client area as it stands now.
  const uint64_t surfaces = uint64_t{sizeof(COLORREF)} * bufferWidth * bufferHeight +
                            uint64_t{sizeof(COLORREF)} * (client.right - client.left) * (client.bottom - client.top);
  return organisms + grid + surfaces;
}

}  // namespace

void reportMemory(std::FILE* stream) {
  const double mebibyte = 1024.0 * 1024.0;
  const uint64_t peak = peakResidentBytes();
  const uint64_t world = worldBytes();
  std::fprintf(stream, "peak RSS     %.1f MiB; organisms + grid + surfaces %.1f MiB; ratio %.3f\n", peak / mebibyte,
               world / mebibyte, static_cast<double>(peak) / world);
}
