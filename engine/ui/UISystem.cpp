/*
 * Keeps weak-style references to canvases and, from a pass registered with the render system,
 * draws the live root ones back to front. Each draw first places the roots and rebuilds their
 * layouts, then walks every root's object tree depth first, parents before children. The list is
 * pruned of dead references on each update, and the pass must be removed at shutdown because its
 * callback holds this object.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"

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
  RootCanvases(roots);
  return roots;
}

void UISystem::RootCanvases(std::vector<Canvas*>& roots) const {
  roots.clear();
  for (auto& ref : _canvases)
    if (Canvas* c = ref.Get(); c && c->IsActiveAndEnabled() && c->IsRoot()) roots.push_back(c);
  // An overlay canvas with order 0 still comes after a camera canvas with order 100; equal orders
  // keep the order in which the canvases were added.
  StableSortShort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    bool ao = a->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
    bool bo = b->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
    if (ao != bo) return bo;
    return a->sortingOrder < b->sortingOrder;
  });
}

void UISystem::UpdateCanvases() {
  std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c; });
  auto roots = _roots.Take();
  RootCanvases(*roots);
  for (Canvas* c : *roots) {
    // Layout works from the rectangles, so the canvas is placed and its transform refreshed first.
    c->UpdatePlacement();
    c->rectTransform().Refresh();
    LayoutRebuilder::Rebuild(c->Owner());
  }
}

UISystem::UISystem() {
  _pass =
      Runtime::Get().System<RenderSystem>().AddPass(RenderSystem::UI_ORDER, "User interface", [this](DrawContext& c) {
        UIRenderer renderer(c);
        Draw(renderer);
      });
}

void UISystem::OnShutdown() {
  if (auto* render = Runtime::Get().FindSystem<RenderSystem>()) render->RemovePass(_pass);
  _canvases.clear();
}

void UISystem::Draw(UIRenderer& renderer) {
  // Layout catches up with this frame's changes before anything is drawn.
  UpdateCanvases();
  _drawn = 0;
  auto roots = _roots.Take();
  RootCanvases(*roots);
  for (Canvas* c : *roots) {
    renderer.SetCanvas(*c);
    DrawTree(c->Owner(), renderer);
  }
}

// Siblings draw in child order, so later ones cover earlier ones. An inactive object ends the walk
// for its whole subtree, while a disabled graphic skips only itself.
void UISystem::DrawTree(SceneObject& o, UIRenderer& renderer) {
  if (!o.ActiveSelf()) return;
  const RectTransform* clip = nullptr;
  const auto& components = o.Components();
  for (size_t i = 1; i < components.size(); ++i) {  // the first is the transform
    Component* c = components[i].get();
    if (auto* g = dynamic_cast<Graphic*>(c)) {
      if (!g->IsActiveAndEnabled()) continue;
      g->Draw(renderer);
      ++_drawn;
    } else if (auto* m = dynamic_cast<RectMask2D*>(c); m && m->IsEnabled()) {
      clip = RectTransform::Of(&o.GetTransform());
    }
  }
  // Pushed after the object's own graphics, so the mask clips its children but not itself.
  if (clip) renderer.PushClip(*clip);
  for (int i = 0; i < o.ChildCount(); ++i) DrawTree(o.GetChild(i), renderer);
  if (clip) renderer.PopClip();
}

}  // namespace engine
