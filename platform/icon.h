#pragma once
// The program's resources: icon 101 (32 × 32 in 16 colours, our own picture of the world: a
// plant, a herbivore, a carnivore and the sun) and the standard arrow cursor.
#include <array>

#include "platform/win32.h"

struct PlatformIcon {
  int id;
  int width;
  int height;
  const std::array<COLORREF, 16>* palette;
  const char* const* rows;  // `height` rows of `width` hex digits, each a palette index
};

struct PlatformCursor {
  int id;
};

namespace platform {

inline constexpr int iconResource = 101;

// The colour of pixel (x, y) of the icon, 0 <= x < width, 0 <= y < height.
COLORREF iconPixel(const PlatformIcon& icon, int x, int y);

}  // namespace platform
