#pragma once
// Bounded reads of numbers and words from a C stream, in place of the formatted reads "%d",
// "%u" and "%s", whose results on a number too large for its field are undefined. The snapshot
// reader is the program's only parser of outside input, so these must be safe on any bytes:
// they use no buffer but the caller's word buffer, and a number of any length takes constant
// memory.
//
// Each read first skips white space (blank, tab, line feed, vertical tab, form feed, carriage
// return). A number is an optional sign and one or more decimal digits; it ends before the
// first byte that is not a digit, which stays in the stream. On every value in range the
// results equal the C library's:
//   readInt32   -2147483648..2147483647
//   readUint32  0..4294967295, and a minus sign negates modulo 2^32 ("-1" gives 4294967295)
// Out of range the value saturates, as strtol and strtoul do at their own limits: readInt32
// gives 2147483647 or -2147483648 by the sign, readUint32 4294967295 whatever the sign. (The
// C library's reads convert through a wider type and then cut it, so "4294967296" with "%d"
// comes out as 0: a value that no file meant.)
#include <cstddef>
#include <cstdint>
#include <cstdio>

enum class Scan {
  matched,  // the value was read and stored
  failed,   // no number, but a sign was taken: the next read may succeed
  stuck,    // nothing but white space taken (a byte that starts no number, or the end of the
            // stream): every further read fails at the same place
};

// A failed read leaves `value` as it was.
Scan readInt32(std::FILE* file, int32_t& value);
Scan readUint32(std::FILE* file, uint32_t& value);

// Reads a word (a run of bytes other than white space) of at most capacity - 1 bytes into
// `word` and terminates it; the rest of a longer word stays in the stream. Fails (stuck) only at
// the end of the stream, leaving `word` as it was. capacity must be at least 2.
Scan readWord(std::FILE* file, char* word, std::size_t capacity);
