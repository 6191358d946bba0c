/*
 * Renders a string into a texture at screen resolution and draws it as one aligned rectangle, with
 * an optional outline texture behind it. Draw builds a key from what shapes the pixels and renders
 * again only when that key changes. Colours are passed at draw time, so fading or tinting reuses
 * the textures. Measuring for layout works separately, in canvas units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

DD_REGISTER_ENUM(FontStyle, {"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}, {"Italic", FontStyle::Italic},
                 {"BoldAndItalic", FontStyle::BoldAndItalic})
DD_REGISTER_ENUM(Text::HorizontalWrapMode, {"Wrap", Text::HorizontalWrapMode::Wrap},
                 {"Overflow", Text::HorizontalWrapMode::Overflow})
DD_REGISTER_COMPONENT(Text)

void Text::Describe(TypeBuilder<Text>& t) {
  t.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("alignment", &Text::alignment)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("outlineColor", &Text::outlineColor)
      .Field("outlineWidth", &Text::outlineWidth);
}

namespace {
// The letters' coverage grown by a round pen of the given radius, white, in a picture that much larger
// on every side.
Image Dilated(const Image& letters, int radius) {
  Image out;
  out.width = letters.width + 2 * radius;
  out.height = letters.height + 2 * radius;
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  std::vector<uint8_t> alpha(static_cast<size_t>(out.width) * out.height, 0);
  const int r2 = radius * radius;
  for (int y = 0; y < letters.height; ++y) {
    for (int x = 0; x < letters.width; ++x) {
      uint8_t a = letters.rgba[(static_cast<size_t>(y) * letters.width + x) * 4 + 3];
      if (a == 0) continue;
      for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          // Keeps the pen round: radius 1 covers the pixel and its four direct neighbours, not the
          // diagonals.
          if (dx * dx + dy * dy > r2) continue;
          uint8_t& at = alpha[static_cast<size_t>(y + radius + dy) * out.width + (x + radius + dx)];
          // Overlapping stamps keep the strongest coverage instead of adding up, which preserves
          // soft edges and cannot overflow the byte.
          if (a > at) at = a;
        }
      }
    }
  }
  for (size_t i = 0; i < alpha.size(); ++i) {
    out.rgba[i * 4] = out.rgba[i * 4 + 1] = out.rgba[i * 4 + 2] = 255;
    out.rgba[i * 4 + 3] = alpha[i];
  }
  return out;
}
}  // namespace

Font& Text::UsedFont() const { return font ? *font : *Font::Default(); }

// The width is that of the unwrapped text, while the height depends on the rectangle's current
// width, so horizontal placement has to come first. A rectangle without width yet is measured as
// unwrapped.
Vec2 Text::PreferredSize() const {
  if (text.empty()) return {0, 0};
  Font& f = UsedFont();
  Vec2 line = f.Measure(text, fontSize, fontStyle);
  float width = rectTransform().size().x;
  if (horizontalOverflow == HorizontalWrapMode::Overflow || width <= 0 || line.x <= width) return line;
  // Renders the wrapped text just to learn its height, at one pixel per unit and without using
  // Draw's cache.
  auto img = f.Render(text, fontSize, fontStyle, static_cast<int>(width), HorizontalAlignment(alignment));
  return {line.x, img ? static_cast<float>(img->height) : line.y};
}

void Text::Draw(UIRenderer& renderer) {
  Color c = DrawColor();
  if (c.a <= 0 || text.empty()) return;
  RectTransform& rt = rectTransform();
  Rect r = rt.rect();
  float scale = renderer.PixelsPerUnit();
  if (scale <= 0) return;
  Font& f = UsedFont();
  // Sizes are in whole screen pixels: at scale 1.5, font size 20 becomes 30 and width 200 wraps at
  // 300. A visible outline gets at least one pixel, so 0.2 units, which would round to 0, still
  // shows.
  Key key{
      text,
      &f,
      static_cast<int>(std::lround(fontSize * scale)),
      fontStyle,
      horizontalOverflow == HorizontalWrapMode::Wrap ? static_cast<int>(r.width * scale) : 0,
      HorizontalAlignment(alignment),
      outlineWidth > 0 && outlineColor.a > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * scale))) : 0};
  // A text that could not be drawn is tried again only once something about it changes, so its
  // failure is reported once rather than every frame.
  if (!(key == _key) || (!_texture && !_keyFailed)) {
    _key = key;
    auto img = f.Render(text, key.pixelSize, fontStyle, key.wrap, key.alignment);
    _texture = img ? Texture2D::FromImage(*img, "Text") : nullptr;
    _outline = img && key.outline > 0 ? Texture2D::FromImage(Dilated(*img, key.outline), "Text outline") : nullptr;
    _keyFailed = !_texture;
  }
  if (!_texture) return;
  float w = _texture->Width() / scale, h = _texture->Height() / scale;
  // The free space is shared out by the alignment factor: 200 wide with 80 of text at 0.5 shifts
  // it by 60. Text wider than the rectangle gives a negative shift and sticks out on both sides
  // when centred.
  float x = r.x + (r.width - w) * HorizontalAlignment(alignment);
  float y = r.yMax() - h - (r.height - h) * VerticalAlignmentFromTop(alignment);
  // Drawn before the letters so that they cover its middle. Growing the rectangle by the pen
  // radius, converted back to units, keeps both pictures in register.
  if (_outline) {
    float grow = static_cast<float>(key.outline) / scale;
    Color o = outlineColor;
    // Lets the outline fade together with the text.
    o.a *= c.a;
    renderer.DrawRect(rt, {x - grow, y - grow, w + 2 * grow, h + 2 * grow}, _outline.get(), {0, 0, 1, 1}, o);
  }
  renderer.DrawRect(rt, {x, y, w, h}, _texture.get(), {0, 0, 1, 1}, c);
}

}  // namespace engine
