#pragma once
// Seams for tests only; the program never calls these. They reach into the snapshot reader:
// where its grid comes from.
#include <cstdint>

namespace records::testing {

// Where the reader gets its grid of usedCells values, all 0, and where it gives the grid back;
// null restores the heap. A source that gives null makes the reader say memory ran out.
void setSnapshotGridSource(int32_t* (*obtain)(), void (*release)(int32_t*));

}  // namespace records::testing
