// The bubble button that clears the stamp picture: a tap does nothing; held, a bubble fills inside it
// over about a second, and when it is full the picture clears (as one step the undo button takes back).
// Let go early, the bubble empties again.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "game/painting/DrawingHistory.h"

namespace game {

class HoldToClear : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerExitHandler {
  DD_TYPE(HoldToClear)

 public:
  // The picture that grows from nothing to full size while the button is held.
  engine::Ref<engine::Transform> fill;
  engine::Ref<DrawingHistory> history;
  float holdSeconds = 1;
  std::string clearSFX;

  float Progress() const { return _held / holdSeconds; }

  void OnWake() override;
  void OnFrame() override;
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void OnPointerExit(const engine::PointerEventData& eventData) override;

 private:
  void ShowFill();

  bool _holding = false;
  float _held = 0;
};

}  // namespace game
