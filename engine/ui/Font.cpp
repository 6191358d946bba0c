/*
 * Opens font files through SDL_ttf and turns text into sizes and pixel images. Measuring and
 * drawing both get their face from FaceAt, which opens the file once for each pixel size and keeps
 * the result as long as the font lives. Style and line alignment are state on that shared face, so
 * they are set again before each use. A font that fails to open stays usable as an object: it
 * measures as zero and draws nothing.
 */
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/scene/ContentRoot.h"

namespace engine {

namespace {

// The initialiser of the static runs once, so a failed start is logged once and not tried again.
// TTF_WasInit accepts a library that was already started elsewhere.
bool TtfReady() {
  static bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    Log::Write("Text: cannot start the font library: ", TTF_GetError());
    return false;
  }();
  return ok;
}

// A static inside a function is built on first use, so the path can be set even while other
// globals are being initialised.
std::string& DefaultPathSetting() {
  static std::string path;
  return path;
}

int TtfStyle(FontStyle s) {
  switch (s) {
    case FontStyle::Bold: return TTF_STYLE_BOLD;
    case FontStyle::Italic: return TTF_STYLE_ITALIC;
    case FontStyle::BoldAndItalic: return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    case FontStyle::Normal: break;
  }
  return TTF_STYLE_NORMAL;
}

}  // namespace

// Owns one opened font and closes it when its entry in _faces is destroyed. Defining it here keeps
// SDL_ttf out of the header.
struct Font::Face {
  TTF_Font* font = nullptr;
  ~Face() {
    if (font) TTF_CloseFont(font);
  }
};

Font::Font(std::string path) : _path(std::move(path)) { name = _path; }

// Defaulted here and not in the header because deleting the map's unique_ptr<Face> needs the
// complete type.
Font::~Font() = default;

// The constructor does not touch the file, so opening size 16 is the test that it is a usable
// font; that face then stays in the cache.
std::shared_ptr<Font> Font::Load(const std::string& path) {
  auto font = std::make_shared<Font>(path);
  if (!font->FaceAt(16)) return nullptr;
  return font;
}

void Font::SetDefaultPath(std::string path) { DefaultPathSetting() = std::move(path); }

// Does not test the file: the result is never null, even when the chosen path cannot be opened.
std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> cached;
  static std::string cachedFor;
  std::string path = DefaultPathSetting();
  if (path.empty()) {
    path = ContentRoot::Exists(CONTENT_DEFAULT) ? ContentRoot::Resolve(CONTENT_DEFAULT) : SYSTEM_DEFAULT;
  }
  // A changed path makes a new font on the next call; holders of the earlier one keep it alive
  // through their shared_ptr.
  if (!cached || cachedFor != path) {
    cachedFor = path;
    cached = std::make_shared<Font>(path);
  }
  return cached;
}

// The returned face belongs to _faces and must not be deleted. Clamping before the lookup makes
// out-of-range sizes share an entry: 0 uses size 1, and 5000 uses 1000.
Font::Face* Font::FaceAt(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 1000);
  auto it = _faces.find(pixelSize);
  if (it != _faces.end()) return it->second.get();
  // After one failed open no further size is tried, but sizes opened earlier are still found by
  // the lookup above.
  if (_failed || !TtfReady()) return nullptr;
  TTF_Font* f = TTF_OpenFont(_path.c_str(), pixelSize);
  if (!f) {
    // One line per font, not one per label and frame.
    Log::Write("Font ", _path, ": cannot open: ", TTF_GetError());
    _failed = true;
    return nullptr;
  }
  auto face = std::make_unique<Face>();
  face->font = f;
  return _faces.emplace(pixelSize, std::move(face)).first->second.get();
}

Vec2 Font::Measure(const std::string& text, int pixelSize, FontStyle style) {
  Face* face = FaceAt(pixelSize);
  // Empty text keeps the height of a line at width 0, so an empty label does not collapse; without
  // a face both are 0.
  if (!face || text.empty()) return {0, face ? static_cast<float>(TTF_FontHeight(face->font)) : 0.0f};
  TTF_SetFontStyle(face->font, TtfStyle(style));
  int w = 0, h = 0;
  TTF_SizeUTF8(face->font, text.c_str(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

std::optional<Image> Font::Render(const std::string& text, int pixelSize, FontStyle style, int wrapWidth,
                                  float alignment) {
  Face* face = FaceAt(pixelSize);
  if (!face || text.empty()) return std::nullopt;
  TTF_SetFontStyle(face->font, TtfStyle(style));
  // The continuous alignment falls into three bands: below 0.25 is left, above 0.75 is right, and
  // the rest, both limits included, is centred.
  TTF_SetFontWrappedAlign(face->font, alignment < 0.25f   ? TTF_WRAPPED_ALIGN_LEFT
                                      : alignment > 0.75f ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Color white{255, 255, 255, 255};
  // A wrap length of 0 breaks lines only at line breaks.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(face->font, text.c_str(), white, std::max(0, wrapWidth));
  if (!s) {
    Log::Write("Font ", _path, ": cannot draw text: ", TTF_GetError());
    return std::nullopt;
  }
  // RGBA32 means the byte order R, G, B, A on any machine, four bytes a pixel, which the copy
  // below counts on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return std::nullopt;
  Image img;
  img.width = rgba->w;
  img.height = rgba->h;
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  SDL_LockSurface(rgba);
  // Rows are copied one at a time because a surface may pad them while the image is packed. At
  // width 3 a row holds 12 bytes; with a pitch of 16, one single copy would shift each later row.
  for (int y = 0; y < img.height; ++y)
    std::memcpy(img.rgba.data() + static_cast<size_t>(y) * img.width * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(img.width) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return img;
}

}  // namespace engine
