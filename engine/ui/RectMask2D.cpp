/*
 * Tests world points against mask rectangles in each mask's own local space, so turned or scaled
 * masks work too.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

DD_REGISTER_COMPONENT(RectMask2D)

void RectMask2D::Describe(TypeBuilder<RectMask2D>&) {}

bool RectMask2D::Contains(Vec3 worldPoint) const {
  const RectTransform* rt = RectTransform::Of(&GetTransform());
  // With no rectangle there is nothing to clip to.
  if (!rt) return true;
  Vec3 l = rt->InverseTransformPoint(worldPoint);
  Rect r = rt->rect();
  return l.x >= r.x && l.x <= r.xMax() && l.y >= r.y && l.y <= r.yMax();
}

bool RectMask2D::PassesMasks(const SceneObject& object, Vec3 worldPoint) {
  // The walk starts at the parent, so a mask does not clip its own object.
  for (const SceneObject* o = object.Parent(); o; o = o->Parent())
    for (RectMask2D* m : o->GetComponents<RectMask2D>())
      if (m->IsEnabled() && !m->Contains(worldPoint)) return false;
  return true;
}

}  // namespace engine
