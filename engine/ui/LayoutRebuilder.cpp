/*
 * Gathers the objects that lay out or fit content, parents first, then runs over that list twice
 * for each axis. Walking it backwards measures children before the parents that read their totals;
 * walking it forwards gives a parent's children their sizes before they divide them among their
 * own.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {

// Active objects with an enabled layout group or fitter, parents before children.
void Collect(SceneObject& o, std::vector<SceneObject*>& nodes) {
  // An inactive object drops its whole subtree.
  if (!o.ActiveSelf()) return;
  const auto& components = o.Components();
  for (size_t i = 1; i < components.size(); ++i) {  // the first is the transform
    Component* c = components[i].get();
    if (c->IsEnabled() && (dynamic_cast<LayoutGroup*>(c) || dynamic_cast<ContentSizeFitter*>(c))) {
      nodes.push_back(&o);
      // Listed once even with both a group and a fitter; Rebuild fetches the components again.
      break;
    }
  }
  for (int i = 0; i < o.ChildCount(); ++i) Collect(o.GetChild(i), nodes);
}

}  // namespace

void LayoutRebuilder::Rebuild(SceneObject& root) {
  std::vector<SceneObject*> nodes;
  if (root.ActiveInHierarchy()) Collect(root, nodes);
  if (nodes.empty()) return;
  for (int axis = 0; axis < 2; ++axis) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
      for (LayoutGroup* g : (*it)->GetComponents<LayoutGroup>())
        if (g->IsEnabled()) g->CalculateLayout(axis);
    for (SceneObject* o : nodes) {
      // Fitters go first so that groups on the same object place children in the size the fitter
      // leaves.
      for (ContentSizeFitter* f : o->GetComponents<ContentSizeFitter>())
        if (f->IsEnabled()) f->SetLayout(axis);
      for (LayoutGroup* g : o->GetComponents<LayoutGroup>())
        if (g->IsEnabled()) g->SetLayout(axis);
    }
  }
}

}  // namespace engine
