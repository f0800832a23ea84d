// TextOutA through SDL2_ttf, in DejaVu Sans at 11 points, found through fontconfig.
//
// The font object is not thread-safe. The program draws text only under its serialisation
// lock; the font's own mutex below is a leaf lock held only while a line is rendered, so that
// a caller outside that discipline cannot corrupt the font either. Rendering is SDL's
// software path (a surface in memory); no video call is made, so any thread may draw text.
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi_objects.h"

namespace {

constexpr const char* fontName = "DejaVu Sans";
constexpr int fontPoints = 11;

std::string findFontFile(int& faceIndex) {
  std::string path;
  if (!FcInit()) return path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(fontName));
  if (pattern == nullptr) return path;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return path;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
    path = reinterpret_cast<const char*>(file);
  if (FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) != FcResultMatch) faceIndex = 0;
  FcPatternDestroy(match);
  return path;
}

struct Font {
  std::mutex mutex;
  TTF_Font* font = nullptr;
};

// Opened on first use and kept for the whole run; null when no font can be had.
Font& defaultFont() {
  static Font* instance = [] {
    auto* loaded = new Font;  // never destroyed: the other thread may still draw
    int faceIndex = 0;
    std::string path = findFontFile(faceIndex);
    if (!path.empty() && (TTF_WasInit() || TTF_Init() == 0))
      loaded->font = TTF_OpenFontIndex(path.c_str(), fontPoints, faceIndex);
    return loaded;
  }();
  return *instance;
}

}  // namespace

// LeakSanitizer's own hook, read only in sanitizer builds. Fontconfig loses a little of its
// configuration parse once per process, and SDL's video start-up a little inside libdbus; both
// are theirs, made once, and cannot be freed from here.
extern "C" [[gnu::used]] const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  if (dc == nullptr || text == nullptr || length < 0) return FALSE;
  if (length == 0) return TRUE;
  Font& font = defaultFont();
  if (font.font == nullptr) return FALSE;
  std::string line(text, static_cast<size_t>(length));
  std::lock_guard lock(font.mutex);
  // White glyphs on a transparent surface: their alpha is the coverage laid over the DC.
  SDL_Surface* glyphs = TTF_RenderText_Blended(font.font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (glyphs == nullptr) return FALSE;
  // SDL_ttf renders blended text as 32-bit ARGB. Its format object is SDL's shared one,
  // which the interface thread's video objects also use: we read only our surface's own
  // fields, never the format.
  SDL_Surface* argb = glyphs;
  if (dc->backgroundMode == OPAQUE) platform::fillRect(*dc->target, x, y, argb->w, argb->h, dc->backgroundColour);
  // The alpha byte of each ARGB pixel, row by row.
  std::vector<uint8_t> coverage(static_cast<size_t>(argb->w) * argb->h, 0);
  for (int row = 0; row < argb->h; ++row) {
    const auto* pixels =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + row * argb->pitch);
    for (int column = 0; column < argb->w; ++column)
      coverage[static_cast<size_t>(row) * argb->w + column] = static_cast<uint8_t>(pixels[column] >> 24);
  }
  platform::blendMask(*dc->target, x, y, coverage.data(), argb->w, argb->h, argb->w, dc->textColour);
  SDL_FreeSurface(argb);
  return TRUE;
}
