// A drawing area that grows a line through the pointer while it is pressed inside: a new line each
// time the pointer is pressed inside or enters pressed, extended on every drag.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {
class LineRenderer;
class ObjectTemplate;
}  // namespace engine

namespace game {

class DrawLine : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IDragHandler {
  DD_TYPE(DrawLine)

 public:
  std::shared_ptr<engine::ObjectTemplate> LinePrefab;
  engine::Ref<engine::SceneObject> CurrentLine;
  engine::Ref<engine::LineRenderer> linerenderer;
  std::vector<engine::Vec2> fingerPositions;
  bool Draw = false;  // the pointer is inside
  bool Down = false;  // the pointer is pressed

  void CreateLine();
  void UpdateLine(engine::Vec2 point);

  void OnFrame() override;
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerEnter(const engine::PointerEventData& eventData) override;
  void OnPointerExit(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void OnPointerClick(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
};

}  // namespace game
