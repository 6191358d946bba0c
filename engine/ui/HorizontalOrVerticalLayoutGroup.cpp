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

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  if (control) {
    min = LayoutUtility::MinSize(child, axis);
    preferred = LayoutUtility::PreferredSize(child, axis);
    flexible = LayoutUtility::FlexibleSize(child, axis);
  } else {
    min = preferred = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
    flexible = 0;
  }
  if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayout(int axis) {
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool across = _vertical != (axis == 1);
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  auto children = Children();
  for (RectTransform* c : children) {
    float min, preferred, flexible;
    ChildSizes(*c, axis, min, preferred, flexible);
    if (across) {
      totalMin = std::max(min + pad, totalMin);
      totalPreferred = std::max(preferred + pad, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  if (!across && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  SetTotals(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  Vec2 sz = rectTransform().size();
  float size = axis == 0 ? sz.x : sz.y;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  float alignment = AlignmentOnAxis(axis);
  auto children = Children();
  if (_vertical != (axis == 1)) {
    // Across the row: each child fills what it may of the inner size and is aligned in the rest.
    float inner = size - pad;
    for (RectTransform* c : children) {
      float min, preferred, flexible;
      ChildSizes(*c, axis, min, preferred, flexible);
      float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
      float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*c, axis, start, required);
      } else {
        float own = axis == 0 ? c->sizeDelta().x : c->sizeDelta().y;
        SetChildAlongAxis(*c, axis, start + (required - own) * alignment);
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
      pos = StartOffset(axis, PreferredSize(axis) - pad);
    } else {
      perFlexible = surplus / FlexibleSize(axis);
    }
  }
  float lerp = 0;
  if (MinSize(axis) != PreferredSize(axis))
    lerp = Mathf::Clamp01((size - MinSize(axis)) / (PreferredSize(axis) - MinSize(axis)));
  for (RectTransform* c : children) {
    float min, preferred, flexible;
    ChildSizes(*c, axis, min, preferred, flexible);
    float childSize = Mathf::LerpUnclamped(min, preferred, lerp) + flexible * perFlexible;
    if (control) {
      SetChildAlongAxis(*c, axis, pos, childSize);
    } else {
      float own = axis == 0 ? c->sizeDelta().x : c->sizeDelta().y;
      SetChildAlongAxis(*c, axis, pos + (childSize - own) * alignment);
    }
    pos += childSize + spacing;
  }
}

}  // namespace engine
