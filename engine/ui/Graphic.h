// Base of everything a canvas draws (images, raw images, text). A graphic has a colour, can take
// pointer hits within its rectangle, and carries a tint that pointer transitions fade in and out.
// Adding a graphic to an object whose transform is plain gives the object a rect transform when the
// graphic wakes (references to the old transform are then gone).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class Canvas;
class RectTransform;
class UIRenderer;

class Graphic : public Component {
  DD_TYPE(Graphic)

 public:
  engine::Color color = engine::Color::White();
  // Takes pointer hits; off for decoration that should let presses through.
  bool raycastTarget = true;

  RectTransform& rectTransform() const;
  Canvas* canvas() const;

  // Fades the tint (which multiplies the colour) to target over real seconds.
  void CrossFadeColor(engine::Color target, float duration);
  engine::Color tint() const;
  // The colour drawn: colour times tint, with the alpha of the canvas groups above.
  engine::Color DrawColor() const;

  // Whether a hit at this screen point inside the rectangle counts (all of the rectangle by default).
  virtual bool IsRaycastLocationValid(Vec2 /*screen*/) const { return true; }
  // The size layout groups and fitters ask for, in canvas units; negative parts when there is none.
  virtual Vec2 PreferredSize() const { return {-1, -1}; }
  // Draws into the canvas's pass.
  virtual void Draw(UIRenderer& renderer) = 0;

  void OnWake() override;

 private:
  engine::Color _tintFrom = engine::Color::White();
  engine::Color _tintTo = engine::Color::White();
  float _fadeStart = 0;
  float _fadeDuration = 0;
};

}  // namespace engine
