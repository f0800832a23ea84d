#pragma once
// The snapshot: the whole world as a text file (time, generation, size, every nutrient value,
// one line per living organism), and a reader that lists such a file on the console.
// Neither is called by the running program. Call writeSnapshot only between generations.
#include <cstdint>

// 1 when the file was written whole, 0 when it could not be opened or a write failed.
int32_t writeSnapshot(const char* name);
// 1 when the listing reached the end of the file, 0 when it cannot be opened (nothing printed)
// or its grid cannot be had.
int32_t dumpSnapshot(const char* name);
