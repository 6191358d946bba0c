/*
 * Measures and places children in a row or a column with one set of code for both directions. For
 * each axis CalculateLayout keeps the children with their sizes and reports the totals to the base
 * class; SetLayout then shares out the size the group really got, using both. The two must
 * therefore run in that order on the same axis, with the children still alive in between.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

DD_REGISTER_COMPONENT(HorizontalOrVerticalLayoutGroup)
DD_REGISTER_COMPONENT(HorizontalLayoutGroup)
DD_REGISTER_COMPONENT(VerticalLayoutGroup)

void HorizontalOrVerticalLayoutGroup::Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
  t.Base<LayoutGroup>()
      .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
      .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
      .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
      .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
}
void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>& t) {
  t.Base<HorizontalOrVerticalLayoutGroup>();
}
void VerticalLayoutGroup::Describe(TypeBuilder<VerticalLayoutGroup>& t) { t.Base<HorizontalOrVerticalLayoutGroup>(); }

LayoutUtility::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  LayoutUtility::Sizes s;
  if (control) {
    s = LayoutUtility::SizesOf(child, axis);
  } else {
    // A child whose size is not controlled reports its present size as both minimum and preferred,
    // so it is never asked to shrink.
    s.min = s.preferred = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
  }
  // Forced expansion gives at least one share: a flexible size of 0 becomes 1, while 3 stays 3.
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayout(int axis) {
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  // True when the axis runs across the children: the width of a column or the height of a row.
  // Across, the largest child decides the totals; along, the children add up.
  bool across = _vertical != (axis == 1);
  // Starting from the margins makes a group without children still ask for them.
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  _children = Children();
  _sizes.clear();
  _sizesAxis = axis;
  for (RectTransform* c : _children) {
    LayoutUtility::Sizes s = ChildSizes(*c, axis);
    _sizes.push_back(s);
    if (across) {
      totalMin = std::max(s.min + pad, totalMin);
      totalPreferred = std::max(s.preferred + pad, totalPreferred);
      totalFlexible = std::max(s.flexible, totalFlexible);
    } else {
      totalMin += s.min + spacing;
      totalPreferred += s.preferred + spacing;
      totalFlexible += s.flexible;
    }
  }
  // The loop added a gap after each child, one too many. With margins of 20, spacing 10 and
  // children of 50 and 30, the sum is 120 and the total 110.
  if (!across && !_children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  // Preferred is kept from falling below minimum, because SetLayout divides by their difference.
  SetTotals(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  // Measures here when the kept sizes are for the other axis or were already used by an earlier
  // placement.
  if (_sizesAxis != axis) CalculateLayout(axis);
  _sizesAxis = -1;  // used now; a later placement measures again
  Vec2 sz = rectTransform().size();
  float size = axis == 0 ? sz.x : sz.y;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  float alignment = AlignmentOnAxis(axis);
  if (_vertical != (axis == 1)) {
    // Across the row: each child fills what it may of the inner size and is aligned in the rest.
    float inner = size - pad;
    for (size_t i = 0; i < _children.size(); ++i) {
      RectTransform& c = *_children[i];
      const LayoutUtility::Sizes& s = _sizes[i];
      // With size 100 and margins of 20, inner is 80: a child preferring 50 gets 50, a flexible
      // one gets 80, and one with a minimum of 90 gets 90 and overflows. The inner max keeps the
      // upper bound from dropping below the lower, which std::clamp requires.
      float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
      float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(c, axis, start, required);
      } else {
        // The child keeps its own size and is aligned inside its slot: 50 in a slot of 80 at
        // alignment 0.5 moves by 15.
        float own = axis == 0 ? c.sizeDelta().x : c.sizeDelta().y;
        SetChildAlongAxis(c, axis, start + (required - own) * alignment);
      }
    }
    return;
  }
  // Along the row: preferred sizes (down to minimum sizes when short of room), surplus to the flexible.
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float surplus = size - PreferredSize(axis);
  float perFlexible = 0;
  if (surplus > 0) {
    if (FlexibleSize(axis) == 0) {
      // With nobody to take the surplus, the whole row is aligned instead. The margins are taken
      // off because StartOffset adds them again.
      pos = StartOffset(axis, PreferredSize(axis) - pad);
    } else {
      // Room per unit of flexible size: a surplus of 90 over a total of 3 gives 30, so a child
      // with 2 grows by 60.
      perFlexible = surplus / FlexibleSize(axis);
    }
  }
  // How far the children get from minimum to preferred size. With totals of 60 and 100 and a size
  // of 80 it is 0.5, so a child of 20 to 40 gets 30. When the totals are equal so are each child's
  // two sizes, and 0 serves without a division by zero.
  float lerp = 0;
  if (MinSize(axis) != PreferredSize(axis))
    lerp = Mathf::Clamp01((size - MinSize(axis)) / (PreferredSize(axis) - MinSize(axis)));
  for (size_t i = 0; i < _children.size(); ++i) {
    RectTransform& c = *_children[i];
    const LayoutUtility::Sizes& s = _sizes[i];
    float childSize = Mathf::LerpUnclamped(s.min, s.preferred, lerp) + s.flexible * perFlexible;
    if (control) {
      SetChildAlongAxis(c, axis, pos, childSize);
    } else {
      float own = axis == 0 ? c.sizeDelta().x : c.sizeDelta().y;
      SetChildAlongAxis(c, axis, pos + (childSize - own) * alignment);
    }
    // Advances by the slot, not by the child's own size, so a child that keeps its size does not
    // pull the next one closer.
    pos += childSize + spacing;
  }
}

}  // namespace engine
