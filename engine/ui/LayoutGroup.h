// Base of the components that place their children: inner margins, where the children sit when they
// do not fill the group, and the minimum, preferred and flexible sizes the group asks of its parent.
// The layout pass runs each axis in two steps: sizes bottom-up (CalculateLayout), then placement
// top-down (SetLayout).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
  DD_TYPE(LayoutGroup)

 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  virtual void CalculateLayout(int axis) = 0;
  virtual void SetLayout(int axis) = 0;

  float MinSize(int axis) const { return _min[axis]; }
  float PreferredSize(int axis) const { return _preferred[axis]; }
  float FlexibleSize(int axis) const { return _flexible[axis]; }

 protected:
  RectTransform& rectTransform() const;
  // Active children that take part in layout, in sibling order.
  std::vector<RectTransform*> Children() const;
  void SetTotals(int axis, float min, float preferred, float flexible);
  // Where content of the given size (margins excluded) starts along the axis, by the alignment.
  float StartOffset(int axis, float requiredWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  // Places a child from the group's upper-left corner; size < 0 keeps the child's size.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1);

 private:
  float _min[2] = {0, 0};
  float _preferred[2] = {0, 0};
  float _flexible[2] = {0, 0};
};

}  // namespace engine
