// Something fun in a mini-game panel that answers every tap: a sound, a bounce and, when it has several
// pictures, the next one (a traffic light going red, yellow, green).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UIImage.h"

namespace game {

class TapToy : public engine::Behaviour {
  DD_TYPE(TapToy)
 public:
  static constexpr float BOUNCE_SCALE = 1.25f;
  static constexpr float BOUNCE_SECONDS = 0.12f;

  void OnWake() override;
  // Bound to the toy's button.
  void Tap();

  int Taps() const { return _taps; }

  std::string tapSFX;
  std::vector<std::shared_ptr<engine::Sprite>> pictures;
  engine::Ref<engine::UIImage> image;

 private:
  int _taps = 0;
  engine::Vec3 _restScale{1, 1, 1};
};

}  // namespace game
