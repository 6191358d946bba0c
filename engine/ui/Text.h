// A text label: the text in a font at a size, style and colour, placed in its rectangle by its
// alignment and broken into lines at the rectangle's width unless it may overflow, with an optional
// outline of its own colour around the letters (so a number reads over any background). Rasterised at
// the screen's pixel size, again only when what it shows changes.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Texture2D;

class Text : public Graphic {
  DD_TYPE(Text)

 public:
  enum class HorizontalWrapMode { Wrap, Overflow };

  std::string text;
  std::shared_ptr<Font> font;  // none: the default font
  int fontSize = 14;           // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  // Drawn below the letters, this far around them (canvas units); none while the width is 0.
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;

  // One line's width; the wrapped height at the rectangle's width.
  Vec2 PreferredSize() const override;
  void Draw(UIRenderer& renderer) override;
  // The rasterised text of the last draw (tests and screenshots).
  const std::shared_ptr<Texture2D>& RenderedTexture() const { return _texture; }
  const std::shared_ptr<Texture2D>& RenderedOutline() const { return _outline; }

 private:
  Font& UsedFont() const;
  struct Key {
    std::string text;
    const Font* font = nullptr;
    int pixelSize = 0;
    FontStyle style = FontStyle::Normal;
    int wrap = 0;
    float alignment = 0;
    int outline = 0;  // pixels
    bool operator==(const Key&) const = default;
  };
  Key _key;
  std::shared_ptr<Texture2D> _texture;
  std::shared_ptr<Texture2D> _outline;
  bool _keyFailed = false;  // _key could not be drawn
};

}  // namespace engine
