// The stamp-painting scene's crayon. While the palette's crayon tool is chosen, the line drawer's area
// lies over the stamp area (so a finger draws lines there instead of stamping), and the line template
// takes the palette's colour and a width that follows the chosen size.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class CrayonTool : public engine::Behaviour {
  DD_TYPE(CrayonTool)

 public:
  // The object carrying the line drawer (`DrawLine`); shown only while the crayon is chosen.
  engine::Ref<engine::SceneObject> drawingArea;
  // Line width in world units for each unit of the stamp's scale.
  float widthPerScale = 4;

  void OnFrame() override;
};

}  // namespace game
