// wsprintfA: the Windows formatter. It knows the integer, character and string conversions
// with the flags '-' and '0', a width and a precision; 'l' and 'h' change nothing since int
// and long are both 32 bits there. Like the original it fills at most 1024 bytes, terminator
// included, and returns how many characters it wrote, without the terminator.
#include <cstdarg>
#include <cstdint>
#include <string>

#include "platform/win32.h"

namespace {

constexpr size_t outputLimit = 1023;

struct Conversion {
  bool leftAlign = false;
  bool zeroPad = false;
  int width = 0;
  int precision = -1;
};

void pad(std::string& out, const std::string& body, const Conversion& conversion, size_t signLength) {
  size_t width = static_cast<size_t>(conversion.width);
  if (body.size() >= width) {
    out += body;
  } else if (conversion.leftAlign) {
    out += body;
    out.append(width - body.size(), ' ');
  } else if (conversion.zeroPad) {
    out.append(body, 0, signLength);
    out.append(width - body.size(), '0');
    out.append(body, signLength);
  } else {
    out.append(width - body.size(), ' ');
    out += body;
  }
}

std::string digits(uint32_t value, unsigned base, bool upper, int precision) {
  const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string reversed;
  do {
    reversed += symbols[value % base];
    value /= base;
  } while (value != 0);
  while (static_cast<int>(reversed.size()) < precision)
    reversed += '0';
  return {reversed.rbegin(), reversed.rend()};
}

}  // namespace

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  if (buffer == nullptr || format == nullptr)
    return 0;
  va_list args;
  va_start(args, format);
  std::string out;
  for (const char* p = format; *p != '\0' && out.size() < outputLimit; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    Conversion conversion;
    for (++p; *p == '-' || *p == '0'; ++p)
      (*p == '-' ? conversion.leftAlign : conversion.zeroPad) = true;
    for (; *p >= '0' && *p <= '9'; ++p)
      conversion.width = conversion.width * 10 + (*p - '0');
    if (*p == '.') {
      conversion.precision = 0;
      for (++p; *p >= '0' && *p <= '9'; ++p)
        conversion.precision = conversion.precision * 10 + (*p - '0');
    }
    while (*p == 'l' || *p == 'h')
      ++p;
    switch (*p) {
    case 'd':
    case 'i': {
      int32_t value = va_arg(args, int32_t);
      uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
      std::string body = (value < 0 ? "-" : "") + digits(magnitude, 10, false, conversion.precision);
      pad(out, body, conversion, value < 0 ? 1 : 0);
      break;
    }
    case 'u':
      pad(out, digits(va_arg(args, uint32_t), 10, false, conversion.precision), conversion, 0);
      break;
    case 'x':
    case 'X':
      pad(out, digits(va_arg(args, uint32_t), 16, *p == 'X', conversion.precision), conversion, 0);
      break;
    case 'c':
      pad(out, std::string(1, static_cast<char>(va_arg(args, int))), conversion, 0);
      break;
    case 's': {
      const char* text = va_arg(args, const char*);
      std::string body = text != nullptr ? text : "(null)";
      if (conversion.precision >= 0 && body.size() > static_cast<size_t>(conversion.precision))
        body.resize(static_cast<size_t>(conversion.precision));
      conversion.zeroPad = false;
      pad(out, body, conversion, 0);
      break;
    }
    case '\0':
      --p;  // a lone '%' at the end: stop at the terminator
      break;
    default:  // '%%' and unknown conversions give the character itself
      out += *p;
      break;
    }
  }
  va_end(args);
  if (out.size() > outputLimit)
    out.resize(outputLimit);
  out.copy(buffer, out.size());
  buffer[out.size()] = '\0';
  return static_cast<int>(out.size());
}
