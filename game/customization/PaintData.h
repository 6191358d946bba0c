// One paint bottle of the paint screen: its picture and colour (authored), and once set up, its stand
// (grown while the bottle is chosen) and what choosing it does.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

struct PaintData {
  DD_TYPE(PaintData)
 public:
  static constexpr float CHOSEN_SCALE = 1.2f;

  std::shared_ptr<engine::Sprite> bottleSprite;
  engine::Color color = engine::Color::White();

  // The bottle's stand is its first child; a click on the bottle's button chooses it.
  void Init(engine::Transform& bottle, std::function<void()> onBottleSelect);
  void EnableBottle();
  void DisableBottle();
  engine::Transform* StandTransform() const { return _standTransform.Get(); }

 private:
  static void Enable(const engine::Ref<engine::Transform>& stand, const std::function<void()>& onBottleSelect);

  engine::Ref<engine::Transform> _standTransform;
  std::function<void()> _onBottleSelect;
};

}  // namespace game
