// wsprintfA: the Windows formatter. It knows the integer, character and string conversions
// with the flags '-' and '0', a width and a precision; 'l' and 'h' change nothing since int
// and long are both 32 bits there. Like the original it fills at most 1024 bytes, terminator
// included, and returns how many characters it wrote, without the terminator.
//
// The C library formats the conversions: the pattern is first rewritten into one that
// vsnprintf reads the same way (no length modifiers, '%%' for the characters that Windows
// prints as themselves), so that no argument is read as a type other than the one passed.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32.h"

namespace {

constexpr size_t bufferLimit = 1024;  // bytes, terminator included

bool isFlag(char c) { return c == '-' || c == '0'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isConversion(char c) { return c != '\0' && std::strchr("diuxXcs", c) != nullptr; }

// The pattern as vsnprintf reads it. An unknown conversion, '%%' included, is the character
// itself; a lone '%' at the end is dropped.
std::string cPattern(const char* format) {
  std::string out;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    std::string conversion = "%";
    bool zeroPad = false;
    for (++p; isFlag(*p); ++p)
      if (*p == '-')
        conversion += '-';
      else
        zeroPad = true;
    const char* size = p;
    while (isDigit(*p) || *p == '.') ++p;
    std::string widthAndPrecision(size, p);
    while (*p == 'l' || *p == 'h') ++p;
    if (isConversion(*p)) {
      // '0' pads numbers only: the C library leaves it undefined for characters and strings.
      if (zeroPad && *p != 'c' && *p != 's') conversion += '0';
      out += conversion + widthAndPrecision + *p;
    } else if (*p == '\0') {
      break;
    } else {
      out += *p == '%' ? std::string("%%") : std::string(1, *p);
    }
  }
  return out;
}

}  // namespace

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  if (buffer == nullptr || format == nullptr) return 0;
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(buffer, bufferLimit, cPattern(format).c_str(), args);
  va_end(args);
  if (length < 0) {
    buffer[0] = '\0';
    return 0;
  }
  return static_cast<int>(std::min(static_cast<size_t>(length), bufferLimit - 1));
}
