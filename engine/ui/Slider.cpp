/*
 * Keeps a number inside a range and mirrors it in the anchors of a fill and a handle rectangle.
 * Setters, changed bounds and pointer input all end in Set, which clamps, stores, moves the
 * rectangles and then tells listeners. A pointer position first becomes a fraction of the track,
 * so dragging obeys the same limits as code.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

DD_REGISTER_ENUM(Slider::Direction, {"LeftToRight", Slider::Direction::LeftToRight},
                 {"RightToLeft", Slider::Direction::RightToLeft}, {"BottomToTop", Slider::Direction::BottomToTop},
                 {"TopToBottom", Slider::Direction::TopToBottom})
DD_REGISTER_COMPONENT(Slider)

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Base<Control>()
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction)
      .Field("onValueChanged", &Slider::onValueChanged)
      // Read as written, in any order; the value is clamped to the range when the slider is enabled.
      .Field("minValue", &Slider::_min)
      .Field("maxValue", &Slider::_max)
      .Field("wholeNumbers", &Slider::_whole)
      .Field("value", &Slider::_value);
}

// The bounds may come in either order: 10 to 0 clamps like 0 to 10. NaN becomes the lower bound,
// since it would otherwise compare as changed on every Set.
float Slider::Clamp(float v) const {
  float lo = std::min(_min, _max), hi = std::max(_min, _max);
  if (std::isnan(v)) v = lo;
  v = Mathf::Clamp(v, lo, hi);
  return _whole ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  float clamped = Clamp(v);
  bool changed = clamped != _value;
  _value = clamped;
  // Needed even for an unchanged value, because a new bound shifts it: 5 drops from 0.5 to 0.25
  // when 0..10 becomes 0..20.
  UpdateVisuals();
  // A value that moves every frame (a progress bar) names its object for the calls only when there are any.
  if (changed && notify && (!onValueChanged.persistentCalls.empty() || onValueChanged.ListenerCount() > 0))
    onValueChanged.Invoke(Owner().Path(), _value);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
  _min = v;
  Set(_value, true);
}
void Slider::SetMaxValue(float v) {
  _max = v;
  Set(_value, true);
}
void Slider::SetWholeNumbers(bool v) {
  _whole = v;
  Set(_value, true);
}

float Slider::normalizedValue() const { return _min == _max ? 0 : Mathf::InverseLerp(_min, _max, _value); }

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::LerpUnclamped(_min, _max, Mathf::Clamp01(v))); }

// Loading writes the fields directly, so this brings the value into range and places the
// rectangles, without notifying listeners.
void Slider::OnEnabled() {
  Control::OnEnabled();
  Set(_value, false);
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int axis = Axis();
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    if (Reversed()) {
      (axis == 0 ? lo.x : lo.y) = 1 - n;
    } else {
      (axis == 0 ? hi.x : hi.y) = n;
    }
    fill->SetAnchorMin(lo);
    fill->SetAnchorMax(hi);
  }
  if (RectTransform* handle = handleRect.Get()) {
    // Equal anchors along the axis make the handle follow a point. With n = 0.3 from right to left
    // it sits at 0.7, and the fill spans 0.7 to 1.
    Vec2 lo{0, 0}, hi{1, 1};
    float at = Reversed() ? 1 - n : n;
    (axis == 0 ? lo.x : lo.y) = at;
    (axis == 0 ? hi.x : hi.y) = at;
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  // The value follows the pointer across the area the fill or the handle moves in.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.Get()) area = h->ParentRect();
  if (!area)
    if (RectTransform* f = fillRect.Get()) area = f->ParentRect();
  if (!area) return;
  Vec2 local;
  if (!area->ScreenPointToLocalPoint(e.position, local)) return;
  Rect r = area->rect();
  int axis = Axis();
  float extent = axis == 0 ? r.width : r.height;
  if (extent <= 0) return;
  // The rectangle is relative to its pivot, hence the subtraction: width 200, r.x -100 and local.x
  // 50 give 0.75. Positions beyond the ends are clamped by SetNormalizedValue.
  float n = ((axis == 0 ? local.x - r.x : local.y - r.y)) / extent;
  SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Control::OnPointerDown(e);
  if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

}  // namespace engine
