// A prop that shatters when the child touches it, and throws what lies around it (its own pieces
// first) away from it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IPointerDownHandler.h"
#include "game/driving/Explodable.h"

namespace game {

class ExplodeOnClick : public engine::Behaviour, public engine::IPointerDownHandler {
  DD_TYPE(ExplodeOnClick)
 public:
  void OnFirstFrame() override;
  void OnPointerDown(const engine::PointerEventData& eventData) override;

 private:
  engine::Ref<Explodable> _explodable;
};

}  // namespace game
