// Something fun in a mini-game panel that answers every tap: a sound and a movement of its own (a bounce,
// a whole turn like a spinning brush, or a pop like a bubble's that comes back a moment later) and, when
// it has several pictures, the next one. A toy that soaps (the sponge, the car) leaves foam on the car
// being washed; the car wash counts every toy's taps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UIImage.h"

namespace game {

enum class TapReaction { Bounce, Spin, Pop };

class TapToy : public engine::Behaviour {
  DD_TYPE(TapToy)
 public:
  static constexpr float BOUNCE_SCALE = 1.25f;
  static constexpr float BOUNCE_SECONDS = 0.12f;
  static constexpr float SPIN_SECONDS = 0.45f;
  static constexpr float POP_SCALE = 1.7f;
  static constexpr float POP_SECONDS = 0.2f;
  // A popped bubble comes back after this long.
  static constexpr float POP_BACK_SECONDS = 0.8f;

  void OnWake() override;
  // Bound to the toy's button.
  void Tap();

  int Taps() const { return _taps; }

  std::string tapSFX;
  std::vector<std::shared_ptr<engine::Sprite>> pictures;
  engine::Ref<engine::UIImage> image;
  TapReaction reaction = TapReaction::Bounce;
  bool soaps = false;

 private:
  void Bounce();
  void Spin();
  engine::Routine Pop();

  int _taps = 0;
  engine::Vec3 _restScale{1, 1, 1};
  float _restAngle = 0;
  bool _popped = false;
};

}  // namespace game
