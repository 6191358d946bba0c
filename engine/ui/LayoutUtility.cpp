/*
 * Combines what an object's enabled components say about its size into one minimum, preferred and
 * flexible value. Group totals are only read, so the groups below must have been measured on that
 * axis first. Each single-size query runs the whole combination again, so a caller that needs
 * several values should take SizesOf once.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

const LayoutElement* ElementOf(const RectTransform& rect) {
  const auto& components = rect.Owner().Components();
  // The first component is the transform itself.
  for (size_t i = 1; i < components.size(); ++i)
    if (auto* e = dynamic_cast<const LayoutElement*>(components[i].get()); e && e->IsEnabled()) return e;
  return nullptr;
}

}  // namespace

LayoutUtility::Sizes LayoutUtility::SizesOf(const RectTransform& rect, int axis) {
  // -1 stands for no answer; what is still negative at the end becomes 0.
  float min = -1, preferred = -1, flexible = -1;
  const LayoutElement* element = nullptr;
  const auto& components = rect.Owner().Components();
  for (size_t i = 1; i < components.size(); ++i) {
    const Component* c = components[i].get();
    if (!c->IsEnabled()) continue;
    if (auto* g = dynamic_cast<const LayoutGroup*>(c)) {
      min = std::max(min, g->MinSize(axis));
      preferred = std::max(preferred, g->PreferredSize(axis));
      flexible = std::max(flexible, g->FlexibleSize(axis));
    } else if (auto* gr = dynamic_cast<const Graphic*>(c)) {
      Vec2 p = gr->PreferredSize();
      // A graphic only states a preferred size, so without a group or layout element its minimum
      // is 0 and it can be squeezed.
      preferred = std::max(preferred, axis == 0 ? p.x : p.y);
    } else if (!element) {
      // The cast gives null for other components, so the search goes on until the first enabled
      // layout element; later ones are ignored, as in ElementOf.
      element = dynamic_cast<const LayoutElement*>(c);
    }
  }
  // A layout element overrides what it sets.
  if (element) {
    float m = axis == 0 ? element->minWidth : element->minHeight;
    float p = axis == 0 ? element->preferredWidth : element->preferredHeight;
    float f = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
    // Replaces the value even when it is smaller: a preferred width of 30 beats a text's 80, and 0
    // counts as set.
    if (m >= 0) min = m;
    if (p >= 0) preferred = p;
    if (f >= 0) flexible = f;
  }
  Sizes s;
  s.min = std::max(min, 0.0f);
  // Preferred never ends below minimum: a minimum of 50 with a preferred size of 30 gives 50 for
  // both.
  s.preferred = std::max(s.min, std::max(preferred, 0.0f));
  s.flexible = std::max(flexible, 0.0f);
  return s;
}

float LayoutUtility::MinSize(const RectTransform& rect, int axis) { return SizesOf(rect, axis).min; }

float LayoutUtility::PreferredSize(const RectTransform& rect, int axis) { return SizesOf(rect, axis).preferred; }

float LayoutUtility::FlexibleSize(const RectTransform& rect, int axis) { return SizesOf(rect, axis).flexible; }

// Only the first enabled layout element is asked, so a disabled one does not take its object out
// of the layout.
bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  const LayoutElement* e = ElementOf(rect);
  return e && e->ignoreLayout;
}

}  // namespace engine
