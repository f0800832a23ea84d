#pragma once
// The snapshot: the whole world as a text file (time, generation, size, every nutrient value,
// one line per living organism), and a reader that lists such a file on the standard output.
// Neither is called by the running program. Call writeSnapshot only between generations: it
// reads living, nutrients and generation, which the simulation thread changes.
//
// The reader is the program's only parser of outside input and is safe on any bytes. Every
// value it prints starts at 0 in each call, so a value that no read supplied prints as 0.
#include <cstdint>

// 1 when the file was written whole, 0 when it could not be opened or a write, the flush or
// the close failed (a full disk).
int32_t writeSnapshot(const char* name);
// 1 when the listing reached the end of the file; 0 when it cannot be opened (nothing printed)
// or its grid cannot be had (after "Buy more memory, it's cheap!"; the file is closed).
int32_t dumpSnapshot(const char* name);
