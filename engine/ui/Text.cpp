/*
 * Rasterises the text into a texture and draws that as a single quad. The texture is kept between
 * draws under a key holding what its pixels depend on, so an unchanged label costs only the quad.
 * Layout is in canvas units and rasterising in screen pixels, with the canvas scale converting
 * between them. Colour is not part of the key, since it only tints the quad.
 */
#include "engine/ui/Text.h"

#include <cmath>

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
      .Field("horizontalOverflow", &Text::horizontalOverflow);
}

Font& Text::UsedFont() const { return font ? *font : *Font::Default(); }

Vec2 Text::PreferredSize() const {
  if (text.empty()) return {0, 0};
  Font& f = UsedFont();
  Vec2 line = f.Measure(text, fontSize, fontStyle);
  float width = rectTransform().size().x;
  // Only text that has to wrap is rendered to learn its height; the other cases are answered by
  // the single-line measurement.
  if (horizontalOverflow == HorizontalWrapMode::Overflow || width <= 0 || line.x <= width) return line;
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
  // Size and wrap width are in pixels, so a changed canvas scale gives a new key: size 14 at scale
  // 1.5 becomes 21. A wrap of 0 stands for no wrapping.
  Key key{text,
          &f,
          static_cast<int>(std::lround(fontSize * scale)),
          fontStyle,
          horizontalOverflow == HorizontalWrapMode::Wrap ? static_cast<int>(r.width * scale) : 0,
          HorizontalAlignment(alignment)};
  // A text that could not be drawn is tried again only once something about it changes, so its
  // failure is reported once rather than every frame.
  if (!(key == _key) || (!_texture && !_keyFailed)) {
    _key = key;
    auto img = f.Render(text, key.pixelSize, fontStyle, key.wrap, key.alignment);
    _texture = img ? Texture2D::FromImage(*img, "Text") : nullptr;
    _keyFailed = !_texture;
  }
  if (!_texture) return;
  // Dividing by the scale undoes the key's conversion, so a texture pixel covers about one screen
  // pixel.
  float w = _texture->Width() / scale, h = _texture->Height() / scale;
  float x = r.x + (r.width - w) * HorizontalAlignment(alignment);
  // y grows upwards, so the offset from the top is subtracted: in a rectangle 100 high, middled
  // text 20 high starts 60 below the top edge and ends 40 below it.
  float y = r.yMax() - h - (r.height - h) * VerticalAlignmentFromTop(alignment);
  renderer.DrawRect(rt, {x, y, w, h}, _texture.get(), {0, 0, 1, 1}, c);
}

}  // namespace engine
