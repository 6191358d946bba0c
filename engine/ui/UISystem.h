// Keeps the enabled canvases, brings their rectangles and layouts up to date before pointer events are
// dispatched and before they are drawn, and draws them above the world.
#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;

class UISystem : public EngineSystem {
 public:
  // Drawn after the world.
  int Order() const override { return 100; }
  void OnDraw() override;
  void OnShutdown() override { _canvases.clear(); }

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  // Root canvases back to front: camera and world canvases, then overlay canvases, each by sorting order.
  std::vector<Canvas*> RootCanvases() const;
  // Placement of root canvases, anchored positions and layout groups.
  void UpdateCanvases();

 private:
  std::vector<Ref<Canvas>> _canvases;
};

}  // namespace engine
