#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

enum class Kind { Min, Preferred, Flexible };

const LayoutElement* ElementOf(const RectTransform& rect) {
  for (LayoutElement* e : rect.Owner().GetComponents<LayoutElement>())
    if (e->IsEnabled()) return e;
  return nullptr;
}

float Read(const RectTransform& rect, int axis, Kind kind) {
  if (const LayoutElement* e = ElementOf(rect)) {
    float v = kind == Kind::Min         ? (axis == 0 ? e->minWidth : e->minHeight)
              : kind == Kind::Preferred ? (axis == 0 ? e->preferredWidth : e->preferredHeight)
                                        : (axis == 0 ? e->flexibleWidth : e->flexibleHeight);
    if (v >= 0) return v;
  }
  float best = -1;
  for (auto& c : rect.Owner().Components()) {
    if (!c->IsEnabled()) continue;
    if (auto* g = dynamic_cast<LayoutGroup*>(c.get())) {
      best = std::max(best, kind == Kind::Min         ? g->MinSize(axis)
                            : kind == Kind::Preferred ? g->PreferredSize(axis)
                                                      : g->FlexibleSize(axis));
    } else if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && kind == Kind::Preferred) {
      Vec2 p = gr->PreferredSize();
      best = std::max(best, axis == 0 ? p.x : p.y);
    }
  }
  return std::max(best, 0.0f);
}

}  // namespace

float LayoutUtility::MinSize(const RectTransform& rect, int axis) { return Read(rect, axis, Kind::Min); }

float LayoutUtility::PreferredSize(const RectTransform& rect, int axis) {
  return std::max(Read(rect, axis, Kind::Min), Read(rect, axis, Kind::Preferred));
}

float LayoutUtility::FlexibleSize(const RectTransform& rect, int axis) { return Read(rect, axis, Kind::Flexible); }

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  const LayoutElement* e = ElementOf(rect);
  return e && e->ignoreLayout;
}

}  // namespace engine
