// A line that follows the pointer while the primary button is held. Its points are never reset, so
// successive strokes join into one line.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class LineRenderer;
}  // namespace engine

namespace game {

class BrushScript : public engine::Behaviour {
  DD_TYPE(BrushScript)

 public:
  int32_t VertexCount = 0;
  bool MouseDown = false;
  engine::Ref<engine::LineRenderer> Line;

  void OnWake() override;
  void OnFrame() override;

 private:
  void AddPointerVertex();
};

}  // namespace game
