// Places children in one row or column with spacing: sizes them from their minimum, preferred and
// flexible sizes when it controls their size, lets flexible children (or all, when it forces them to
// expand) share the room left over, and aligns them across the row.
#pragma once

#include <vector>

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  DD_TYPE(HorizontalOrVerticalLayoutGroup)

 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;

  void CalculateLayout(int axis) override;
  void SetLayout(int axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

 private:
  LayoutUtility::Sizes ChildSizes(RectTransform& child, int axis) const;
  bool _vertical;
  // The children and their sizes along the axis last calculated, for the placement that follows.
  std::vector<RectTransform*> _children;
  std::vector<LayoutUtility::Sizes> _sizes;
  int _sizesAxis = -1;
};

}  // namespace engine
