/*
 * Holds what the layout groups share: choosing the children, storing the totals, turning an
 * alignment into an offset and writing a child's size and position. A group's measuring step
 * stores totals that LayoutUtility later reads for the parent, and its placing step goes through
 * the offset and placement helpers. Vertical positions count downwards from the top until
 * SetChildAlongAxis turns them into the upward y of the rect transform.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

DD_REGISTER_RECORD(RectOffset)

void RectOffset::Describe(TypeBuilder<RectOffset>& t) {
  t.Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
}

DD_REGISTER_ENUM(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                 {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                 {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                 {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                 {"LowerRight", TextAnchor::LowerRight})
DD_REGISTER_COMPONENT(LayoutGroup)

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& t) {
  t.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

RectTransform& LayoutGroup::rectTransform() const { return RectTransform::Ensure(Owner()); }

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  SceneObject& o = Owner();
  for (int i = 0; i < o.ChildCount(); ++i) {
    SceneObject& c = o.GetChild(i);
    RectTransform* rt = RectTransform::Of(&c.GetTransform());
    // Children without a rect transform are passed over, not given one. Only the child's own
    // active flag is tested, not that of its ancestors.
    if (rt && c.ActiveSelf() && !LayoutUtility::IgnoresLayout(*rt)) out.push_back(rt);
  }
  return out;
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
  _min[axis] = min;
  _preferred[axis] = preferred;
  _flexible[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  return axis == 0 ? HorizontalAlignment(childAlignment) : VerticalAlignmentFromTop(childAlignment);
}

// With a size of 200, margins of 10 on each side and content of 100, the surplus is 80; at
// alignment 0.5 the content starts at 10 + 40 = 50. Content that is too large makes the surplus
// negative, so unless the alignment is 0 it starts before the margin.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
  float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  float available = axis == 0 ? rectTransform().size().x : rectTransform().size().y;
  float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  // Children are placed from the group's upper-left corner.
  child.SetAnchorMin({0, 1});
  // With both anchors on one point, the size delta serves below as the child's size.
  child.SetAnchorMax({0, 1});
  Vec2 sd = child.sizeDelta();
  if (size >= 0) {
    (axis == 0 ? sd.x : sd.y) = size;
    child.SetSizeDelta(sd);
  } else {
    // The size stays as it is, but the pivot sums below still need its real value.
    size = axis == 0 ? sd.x : sd.y;
  }
  Vec2 ap = child.anchoredPosition();
  if (axis == 0) {
    // The anchored position locates the pivot, not the edge: pos 10, size 40 and pivot 0.5 give
    // 30.
    ap.x = pos + size * child.pivot().x;
  } else {
    // Pivot y counts from the bottom and pos from the top: pos 10 and size 40 give -30 for a pivot
    // of 0.5 and -10 for a pivot of 1.
    ap.y = -pos - size * (1 - child.pivot().y);
  }
  child.SetAnchoredPosition(ap);
}

}  // namespace engine
