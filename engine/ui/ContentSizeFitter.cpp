/*
 * Sets the width or height of the owner's rectangle to the minimum or preferred size that
 * LayoutUtility reports for it, one axis per call: 0 is horizontal, any other value vertical.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

DD_REGISTER_ENUM(ContentSizeFitter::FitMode, {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                 {"MinSize", ContentSizeFitter::FitMode::MinSize},
                 {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize})
DD_REGISTER_COMPONENT(ContentSizeFitter)

void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& t) {
  t.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::SetLayout(int axis) {
  FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  // An unconstrained axis returns before the rectangle is fetched, so its size stays as it is.
  if (fit == FitMode::Unconstrained) return;
  auto& rt = RectTransform::Ensure(Owner());
  float size = fit == FitMode::MinSize ? LayoutUtility::MinSize(rt, axis) : LayoutUtility::PreferredSize(rt, axis);
  rt.SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine
