/*
 * Gives a graphic its rect transform and works out the colour it is drawn with. A fade stores only
 * its two tints, start time and duration; the current tint is computed when read, so nothing has
 * to be updated each frame.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

DD_REGISTER_COMPONENT(Graphic)

void Graphic::Describe(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::OnWake() { RectTransform::Ensure(Owner()); }

RectTransform& Graphic::rectTransform() const { return RectTransform::Ensure(Owner()); }

Canvas* Graphic::canvas() const { return Canvas::RootOf(Owner()); }

void Graphic::CrossFadeColor(Color target, float duration) {
  // Read before the other fields change: a fade that interrupts another starts from the tint now
  // showing, without a jump.
  _tintFrom = tint();
  _tintTo = target;
  _fadeStart = Time::unscaledTime();
  _fadeDuration = duration > 0 ? duration : 0;
}

Color Graphic::tint() const {
  // A duration of 0 shows the target at once and avoids dividing by zero.
  if (_fadeDuration <= 0) return _tintTo;
  float t = (Time::unscaledTime() - _fadeStart) / _fadeDuration;
  return t >= 1 ? _tintTo : Color::Lerp(_tintFrom, _tintTo, Mathf::Clamp01(t));
}

Color Graphic::DrawColor() const {
  Color c = color * tint();
  c.a *= CanvasGroup::On(Owner()).alpha;
  return c;
}

}  // namespace engine
