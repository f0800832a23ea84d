#include "records/number_reader.h"

#include <algorithm>
#include <cassert>

namespace {

// Any magnitude above this is out of range for both kinds of field.
constexpr uint64_t magnitudeCap = uint64_t{UINT32_MAX} + 1;

constexpr bool isWhiteSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }

// The stream belongs to one reading call, so it is read without taking its lock per byte.
int nextByte(std::FILE* file) { return getc_unlocked(file); }

void putBack(std::FILE* file, int c) {
  if (c != EOF) std::ungetc(c, file);
}

int skipWhiteSpace(std::FILE* file) {
  int c = nextByte(file);
  while (isWhiteSpace(c)) c = nextByte(file);
  return c;
}

// Sign and digits, the magnitude capped at magnitudeCap.
Scan readMagnitude(std::FILE* file, bool& negative, uint64_t& magnitude) {
  int c = skipWhiteSpace(file);
  const bool hasSign = c == '+' || c == '-';
  negative = c == '-';
  if (hasSign) c = nextByte(file);
  if (!isDigit(c)) {
    putBack(file, c);
    return hasSign ? Scan::failed : Scan::stuck;
  }
  magnitude = 0;
  for (; isDigit(c); c = nextByte(file)) magnitude = std::min(magnitude * 10 + uint64_t(c - '0'), magnitudeCap);
  putBack(file, c);
  return Scan::matched;
}

}  // namespace

Scan readInt32(std::FILE* file, int32_t& value) {
  bool negative = false;
  uint64_t magnitude = 0;
  const Scan scan = readMagnitude(file, negative, magnitude);
  if (scan != Scan::matched) return scan;
  if (negative)
    value = magnitude > uint64_t{INT32_MAX} + 1 ? INT32_MIN : static_cast<int32_t>(-static_cast<int64_t>(magnitude));
  else
    value = magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
  return Scan::matched;
}

Scan readUint32(std::FILE* file, uint32_t& value) {
  bool negative = false;
  uint64_t magnitude = 0;
  const Scan scan = readMagnitude(file, negative, magnitude);
  if (scan != Scan::matched) return scan;
  if (magnitude > UINT32_MAX)
    value = UINT32_MAX;
  else
    value = negative ? 0u - static_cast<uint32_t>(magnitude) : static_cast<uint32_t>(magnitude);
  return Scan::matched;
}

Scan readWord(std::FILE* file, char* word, std::size_t capacity) {
  assert(capacity >= 2);
  int c = skipWhiteSpace(file);
  if (c == EOF) return Scan::stuck;
  std::size_t length = 0;
  while (c != EOF && !isWhiteSpace(c)) {
    word[length++] = static_cast<char>(c);
    if (length == capacity - 1) break;
    c = nextByte(file);
  }
  // The byte that ended the word stays in the stream; at the bound nothing was read past it.
  if (length < capacity - 1) putBack(file, c);
  word[length] = '\0';
  return Scan::matched;
}
