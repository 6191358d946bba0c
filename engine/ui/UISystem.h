// Keeps the enabled canvases, brings their rectangles and layouts up to date before pointer events are
// dispatched and before they are drawn, and draws them above the world.
#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/ReusedList.h"

namespace engine {

class Canvas;
class SceneObject;
class UIRenderer;

class UISystem : public EngineSystem {
 public:
  UISystem();
  void OnShutdown() override;

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  // Root canvases back to front: camera and world canvases, then overlay canvases, each by sorting order.
  std::vector<Canvas*> RootCanvases() const;
  // The same into out (emptied first), for callers that keep the list from frame to frame.
  void RootCanvases(std::vector<Canvas*>& out) const;
  // Placement of root canvases, anchored positions and layout groups.
  void UpdateCanvases();
  // Graphics drawn in the last frame.
  int LastDrawCount() const { return _drawn; }

 private:
  void Draw(UIRenderer& renderer);
  void DrawTree(SceneObject& object, UIRenderer& renderer);

  std::vector<Ref<Canvas>> _canvases;
  ReusedList<Canvas*> _roots;
  int _pass = 0;
  int _drawn = 0;
};

}  // namespace engine
