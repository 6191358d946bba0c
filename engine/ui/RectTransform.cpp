/*
 * Computes a rectangle's size from its parent's and keeps the local position and the anchored
 * position in step, in both directions. Setters store a value and place the element from its
 * anchors, going on to the children where their placement may change. Moves made through the
 * transform arrive in OnPlacementChanged, which works the anchored position out instead;
 * _knownLocal tells the two cases apart. Sizes are not stored but worked out up the parent chain
 * on each request.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

DD_REGISTER_COMPONENT(RectTransform)

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
      .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
      .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
      .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
  // The offsets are not read from content: they restate the anchored position and size difference, and
  // applied with them the result would depend on the order of the values.
}

RectTransform& RectTransform::Ensure(SceneObject& object) {
  if (RectTransform* rt = Of(&object.GetTransform())) return *rt;
  auto& rt = object.AddComponent<RectTransform>();
  // Under a rectangle, the plain transform's local position becomes the anchored position.
  rt.OnPlacementChanged();
  return rt;
}

RectTransform* RectTransform::ParentRect() const {
  Transform* p = Parent();
  if (!p) return nullptr;
  // Ids are never reused, so a parent (or a replaced transform) seen before is the same one.
  if (p->Id() != _parentId) {
    _parentId = p->Id();
    _parentRect = Of(p);
  }
  return _parentRect;
}

Vec2 RectTransform::ParentSize() const {
  RectTransform* p = ParentRect();
  return p ? p->size() : Vec2{};
}

Vec2 RectTransform::size() const {
  Vec2 ps = ParentSize();
  // In a parent 400 wide, anchors at 0.25 and 0.75 with a size difference of -20 give 400 * 0.5 -
  // 20 = 180.
  return {ps.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x, ps.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  // The pivot is the local origin, so a width of 180 with pivot 0.5 starts at -90.
  return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference() const {
  RectTransform* p = ParentRect();
  if (!p) return {};
  Rect pr = p->rect();
  Vec2 lo{pr.x + pr.width * _anchorMin.x, pr.y + pr.height * _anchorMin.y};
  Vec2 hi{pr.x + pr.width * _anchorMax.x, pr.y + pr.height * _anchorMax.y};
  // The pivot picks the point between the two anchors: with anchors at -100 and 100, pivot 0 gives
  // -100 and pivot 0.5 gives 0.
  return {lo.x + (hi.x - lo.x) * _pivot.x, lo.y + (hi.y - lo.y) * _pivot.y};
}

void RectTransform::ApplyAnchoredPosition() {
  if (_drivenByCanvas) return;
  Vec2 p = AnchorReference() + _anchoredPosition;
  // Noted before the early return too, so that a later notice with this position is not taken for
  // an outside move.
  _knownLocal = p;
  Vec3 cur = localPosition();
  if (cur.x == p.x && cur.y == p.y) return;
  // Makes OnPlacementChanged ignore a notice raised by this write; the depth (z) is left as it
  // was.
  _applying = true;
  SetLocalPosition({p.x, p.y, cur.z});
  _applying = false;
}

void RectTransform::OnPlacementChanged() {
  if (_applying || _drivenByCanvas) return;
  Vec3 lp = localPosition();
  if (Vec2{lp.x, lp.y} != _knownLocal) {
    // Moved through the transform (a position, or a new parent keeping the world place): the anchored
    // position follows.
    _anchoredPosition = Vec2{lp.x, lp.y} - AnchorReference();
    _knownLocal = {lp.x, lp.y};
    return;
  }
  // Turned, scaled or placed under a new parent with its local values: the anchors place it again.
  Refresh();
}

void RectTransform::RefreshChildren() {
  SceneObject& o = Owner();
  for (int i = 0; i < o.ChildCount(); ++i)
    if (RectTransform* rt = Of(&o.GetChild(i).GetTransform())) rt->Refresh();
}

void RectTransform::Refresh() {
  ApplyAnchoredPosition();
  RefreshChildren();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  _anchorMin = v;
  Refresh();
}
void RectTransform::SetAnchorMax(Vec2 v) {
  _anchorMax = v;
  Refresh();
}
void RectTransform::SetPivot(Vec2 v) {
  _pivot = v;
  Refresh();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  _anchoredPosition = v;
  // Neither size nor pivot changes, so the children keep their local places and need no refresh.
  ApplyAnchoredPosition();
}
void RectTransform::SetSizeDelta(Vec2 v) {
  _sizeDelta = v;
  Refresh();
}

void RectTransform::SetOffsetMin(Vec2 v) {
  // Moves the lower-left corner and holds the upper-right one. With pivot 0.5 and a delta of 10,
  // the size shrinks by 10 and the position moves by 5, which leaves offsetMax unchanged.
  Vec2 delta = v - offsetMin();
  _sizeDelta -= delta;
  _anchoredPosition += Vec2{delta.x * (1 - _pivot.x), delta.y * (1 - _pivot.y)};
  Refresh();
}

void RectTransform::SetOffsetMax(Vec2 v) {
  // The mirror case: the lower-left corner stays, so the position moves by the pivot's share of
  // the growth.
  Vec2 delta = v - offsetMax();
  _sizeDelta += delta;
  _anchoredPosition += Vec2{delta.x * _pivot.x, delta.y * _pivot.y};
  Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  Vec2 ps = ParentSize();
  if (axis == Axis::Horizontal) {
    // The formula in size() solved for the size difference: 180 wanted in a parent 400 wide with
    // anchors at 0.25 and 0.75 gives -20.
    _sizeDelta.x = s - ps.x * (_anchorMax.x - _anchorMin.x);
  } else {
    _sizeDelta.y = s - ps.y * (_anchorMax.y - _anchorMin.y);
  }
  Refresh();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float s) {
  bool horizontal = edge == Edge::Left || edge == Edge::Right;
  bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  float anchor = fromEnd ? 1.0f : 0.0f;
  if (horizontal) {
    // With both anchors on one edge the anchor box has no extent on this axis, so the size
    // difference is the size itself.
    _anchorMin.x = _anchorMax.x = anchor;
    _sizeDelta.x = s;
    // From the right edge, inset 10, size 100 and pivot 0.5 give -10 - 50 = -60, which puts the
    // right side at -10.
    _anchoredPosition.x = fromEnd ? -inset - s * (1 - _pivot.x) : inset + s * _pivot.x;
  } else {
    _anchorMin.y = _anchorMax.y = anchor;
    _sizeDelta.y = s;
    _anchoredPosition.y = fromEnd ? -inset - s * (1 - _pivot.y) : inset + s * _pivot.y;
  }
  Refresh();
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  Rect r = rect();
  Mat4 m = LocalToWorld();
  return {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x, r.yMax(), 0}), m.MultiplyPoint({r.xMax(), r.yMax(), 0}),
          m.MultiplyPoint({r.xMax(), r.y, 0})};
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const {
  Canvas* canvas = Canvas::RootOf(Owner());
  // The output is left untouched when there is no canvas.
  if (!canvas) return false;
  Vec3 world = canvas->ScreenToWorld(screen);
  Vec3 l = InverseTransformPoint(world);
  local = {l.x, l.y};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec2 local;
  if (!ScreenPointToLocalPoint(screen, local)) return false;
  Rect r = rect();
  return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

}  // namespace engine
