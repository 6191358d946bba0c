#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UISystem::Add(Canvas& canvas) {
  Ref<Canvas> ref(canvas);
  if (std::find(_canvases.begin(), _canvases.end(), ref) == _canvases.end()) _canvases.push_back(ref);
}

void UISystem::Remove(Canvas& canvas) {
  Ref<Canvas> ref(canvas);
  std::erase_if(_canvases, [&](const Ref<Canvas>& c) { return c == ref; });
}

std::vector<Canvas*> UISystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  for (auto& ref : _canvases)
    if (Canvas* c = ref.Get(); c && c->IsActiveAndEnabled() && c->IsRoot()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    bool ao = a->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
    bool bo = b->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
    if (ao != bo) return bo;
    return a->sortingOrder < b->sortingOrder;
  });
  return roots;
}

void UISystem::UpdateCanvases() {
  std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c; });
  for (Canvas* c : RootCanvases()) {
    c->UpdatePlacement();
    c->rectTransform().Refresh();
    LayoutRebuilder::Rebuild(c->Owner());
  }
}

void UISystem::OnDraw() { UpdateCanvases(); }

}  // namespace engine
