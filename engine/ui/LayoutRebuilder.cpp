#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

void LayoutRebuilder::Rebuild(SceneObject& root) {
  std::vector<SceneObject*> nodes;  // parents before children
  root.VisitDepthFirst([&](SceneObject& o) {
    if (!o.ActiveInHierarchy()) return;
    for (auto& c : o.Components())
      if (c->IsEnabled() && (dynamic_cast<LayoutGroup*>(c.get()) || dynamic_cast<ContentSizeFitter*>(c.get()))) {
        nodes.push_back(&o);
        return;
      }
  });
  if (nodes.empty()) return;
  for (int axis = 0; axis < 2; ++axis) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
      for (LayoutGroup* g : (*it)->GetComponents<LayoutGroup>())
        if (g->IsEnabled()) g->CalculateLayout(axis);
    for (SceneObject* o : nodes) {
      for (ContentSizeFitter* f : o->GetComponents<ContentSizeFitter>())
        if (f->IsEnabled()) f->SetLayout(axis);
      for (LayoutGroup* g : o->GetComponents<LayoutGroup>())
        if (g->IsEnabled()) g->SetLayout(axis);
    }
  }
}

}  // namespace engine
