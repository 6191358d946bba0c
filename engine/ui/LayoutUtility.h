// The minimum, preferred and flexible sizes of an element along an axis, as layout reads them: from a
// layout element where it sets them, else the larger of what its layout group and graphics ask for.
#pragma once

namespace engine {

class RectTransform;

class LayoutUtility {
 public:
  struct Sizes {
    float min = 0;
    float preferred = 0;  // never below min
    float flexible = 0;
  };
  // All three in one look at the element's components.
  static Sizes SizesOf(const RectTransform& rect, int axis);
  static float MinSize(const RectTransform& rect, int axis);
  static float PreferredSize(const RectTransform& rect, int axis);
  static float FlexibleSize(const RectTransform& rect, int axis);
  static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine
