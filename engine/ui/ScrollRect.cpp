/*
 * Moves a content rectangle behind a view by dragging, inertia and a spring at the edges. The drag
 * hooks place the content from where the press began; OnAfterFrame moves it once the drag has
 * ended, and during a drag measures the speed to coast with. UpdateBounds brings both rectangles
 * into the view's local space and CalculateOffset reads those bounds, so they must be fresh before
 * it runs. SetContentPosition does the actual moving and renews them.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

DD_REGISTER_ENUM(ScrollRect::MovementType, {"Unrestricted", ScrollRect::MovementType::Unrestricted},
                 {"Elastic", ScrollRect::MovementType::Elastic}, {"Clamped", ScrollRect::MovementType::Clamped})
DD_REGISTER_COMPONENT(ScrollRect)

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate);
}

namespace {

// How far content goes when pulled past its edge: less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  float sign = overStretching < 0 ? -1.0f : 1.0f;
  // Approaches viewSize without reaching it: in a view of 100, a pull of 100 shows as about 35.5.
  return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * sign;
}

// A critically damped spring towards target (the usual game-engine smooth damp).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  // The floor keeps the division below from meeting zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // A cheap approximation of exp(-x), the decay of the spring over this step.
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * e;
  float result = target + (change + temp) * e;
  // A step that would pass the target ends on it with no speed, so the spring does not swing back
  // and forth.
  if ((target - current > 0) == (result > target)) {
    result = target;
    speed = dt > 0 ? (result - target) / dt : 0;
  }
  return result;
}

}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return RectTransform::Of(&GetTransform());
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = View();
  RectTransform* c = content.Get();
  if (!view) return;
  Rect vr = view->rect();
  _viewBounds = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
  if (!c) {
    // Equal bounds leave no offset to correct.
    _contentBounds = _viewBounds;
    return;
  }
  Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 hi{-lo.x, -lo.y};
  // Going through world space counts the content's own scale and rotation; the bounds are the
  // upright box around its corners.
  for (Vec3 w : c->WorldCorners()) {
    Vec3 l = view->InverseTransformPoint(w);
    lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
    hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
  }
  // Content smaller than the view scrolls as if it were as large, placed by its pivot.
  Vec2 size = hi - lo;
  // A view of 100 and content of 60 with pivot 0 leave an excess of 40, all added on the right.
  Vec2 excess = _viewBounds.size() - size;
  Vec2 pivot = c->pivot();
  if (excess.x > 0) {
    lo.x -= excess.x * pivot.x;
    hi.x += excess.x * (1 - pivot.x);
  }
  if (excess.y > 0) {
    lo.y -= excess.y * pivot.y;
    hi.y += excess.y * (1 - pivot.y);
  }
  _contentBounds = {lo, hi};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  // The delta is a move not yet made, so a position can be tested before it is applied.
  Vec2 lo = _contentBounds.min + delta;
  Vec2 hi = _contentBounds.max + delta;
  if (horizontal) {
    // The result is the correction to add: a left edge at 30 in a view starting at 0 gives -30.
    // The small margin keeps rounding from counting as a gap.
    if (lo.x > _viewBounds.min.x + 0.001f) {
      offset.x = _viewBounds.min.x - lo.x;
    } else if (hi.x < _viewBounds.max.x - 0.001f) {
      offset.x = _viewBounds.max.x - hi.x;
    }
  }
  if (vertical) {
    if (hi.y < _viewBounds.max.y - 0.001f) {
      offset.y = _viewBounds.max.y - hi.y;
    } else if (lo.y > _viewBounds.min.y + 0.001f) {
      offset.y = _viewBounds.min.y - lo.y;
    }
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vec2 cur = c->anchoredPosition();
  // An axis that is switched off keeps its place, whatever the caller asked for.
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p != cur) {
    c->SetAnchoredPosition(p);
    UpdateBounds();
  }
}

// Pressing stops content that is still coasting.
void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) { _velocity = {}; }

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  RectTransform* view = View();
  if (!IsActiveAndEnabled() || !view || !content) return;
  UpdateBounds();
  // From where the finger went down: the content keeps under it, the drag threshold included.
  if (!view->ScreenPointToLocalPoint(e.pressPosition, _pointerStart)) return;
  _contentStart = content->anchoredPosition();
  _dragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  RectTransform* view = View();
  if (!_dragging || !IsActiveAndEnabled() || !view || !content) return;
  Vec2 local;
  if (!view->ScreenPointToLocalPoint(e.position, local)) return;
  UpdateBounds();
  // Measured from the start of the press and not summed frame by frame, so errors do not build up.
  Vec2 position = _contentStart + (local - _pointerStart);
  Vec2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // The offset has just put the content back at its edge; this gives part of the pull back.
    // Pulled 100 too far in a view of 100, the offset is -100 and the content rests about 35.5
    // past the edge.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, _viewBounds.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, _viewBounds.size().y);
  }
  SetContentPosition(position);
}

// The speed is kept, for OnAfterFrame to coast with.
void ScrollRect::OnEndDrag(const PointerEventData&) { _dragging = false; }

void ScrollRect::OnDisabled() {
  _dragging = false;
  _velocity = {};
}

void ScrollRect::OnAfterFrame() {
  RectTransform* c = content.Get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();
  UpdateBounds();
  Vec2 offset = CalculateOffset({});
  if (!_dragging && (offset != Vec2{} || _velocity != Vec2{})) {
    Vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& pos = axis == 0 ? position.x : position.y;
      float& speed = axis == 0 ? _velocity.x : _velocity.y;
      float off = axis == 0 ? offset.x : offset.y;
      // Each axis is handled alone: one can spring back while the other still coasts.
      if (movementType == MovementType::Elastic && off != 0) {
        pos = SmoothDamp(pos, pos + off, speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
      } else if (inertia) {
        // The rate is the share of speed left after one second, whatever the frame rate: at 0.1, a
        // speed of 1000 falls to 100.
        speed *= std::pow(decelerationRate, dt);
        if (std::fabs(speed) < 1) speed = 0;
        pos += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Tests the new position before it is applied, so coasting stops exactly at the edge.
      Vec2 o = CalculateOffset(position - c->anchoredPosition());
      position += o;
    }
    SetContentPosition(position);
  }
  if (_dragging && inertia && dt > 0) {
    Vec2 now = (c->anchoredPosition() - _previousPosition) / dt;
    // Smooths out uneven frames: a frame of 0.02 s takes a fifth of the new speed, one of 0.1 s or
    // longer takes it whole.
    _velocity = Vec2::Lerp(_velocity, now, std::min(1.0f, dt * 10));
  }
  // Kept up outside drags too, so the first frame of a drag measures only its own movement.
  _previousPosition = c->anchoredPosition();
}

Vec2 ScrollRect::normalizedPosition() const {
  // Reading the position renews the stored bounds, although the method is const.
  auto* self = const_cast<ScrollRect*>(this);
  self->UpdateBounds();
  Vec2 out;
  for (int axis = 0; axis < 2; ++axis) {
    float contentSize = axis == 0 ? _contentBounds.size().x : _contentBounds.size().y;
    float viewSize = axis == 0 ? _viewBounds.size().x : _viewBounds.size().y;
    float range = contentSize - viewSize;
    float gap = axis == 0 ? _viewBounds.min.x - _contentBounds.min.x : _viewBounds.min.y - _contentBounds.min.y;
    // Content 400 wide starting at -150 in a view of 100 starting at 0 has gap 150 and range 300,
    // so 0.5. Without a range there is nothing to divide by, and the result is 0 or 1.
    float v = range <= 0 ? (gap > 0 ? 1.0f : 0.0f) : gap / range;
    (axis == 0 ? out.x : out.y) = v;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  Vec2 position = c->anchoredPosition();
  for (int axis = 0; axis < 2; ++axis) {
    float contentSize = axis == 0 ? _contentBounds.size().x : _contentBounds.size().y;
    float viewSize = axis == 0 ? _viewBounds.size().x : _viewBounds.size().y;
    float range = contentSize - viewSize;
    float contentMin = axis == 0 ? _contentBounds.min.x : _contentBounds.min.y;
    float viewMin = axis == 0 ? _viewBounds.min.x : _viewBounds.min.y;
    // The inverse of normalizedPosition: 0.5 with a range of 300 and a view starting at 0 wants
    // the content to start at -150. Values outside 0 to 1 are not limited here.
    float wanted = viewMin - (axis == 0 ? p.x : p.y) * range;
    (axis == 0 ? position.x : position.y) += wanted - contentMin;
  }
  SetContentPosition(position);
  // Leftover speed would carry the content away from the place just set.
  _velocity = {};
}

}  // namespace engine
