// The tap mini-game's car wash: the child's own car (its colour, paint, stickers, props and wheels, as
// it stands in the level) shown in the panel under a coat of dirt. Every tap on a toy of the wash
// washes some dirt off; the sponge and the car leave foam on it. After a few taps the car is clean, the
// traffic light turns green and the play button pulses. The play button ends the mini-game at any time,
// clean or not: the wash counts taps only for what it shows.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIImage.h"
#include "game/minigames/TapToy.h"

namespace game {

class CarWash : public engine::Behaviour {
  DD_TYPE(CarWash)
 public:
  // The picture of the car, in pixels (twice as wide as high, like the car).
  static constexpr int VIEW_WIDTH = 512;
  static constexpr int VIEW_HEIGHT = 256;
  // How much room the car leaves around it in its picture.
  static constexpr float VIEW_MARGIN = 1.08f;
  static constexpr float FOAM_SECONDS = 1.4f;
  static constexpr float PULSE_SECONDS = 0.8f;
  static constexpr float PULSE_SCALE = 0.12f;
  // The layer the car's pictures are filmed on while the wash is up.
  static inline const std::string WASH_LAYER = "CarWash";

  void OnWake() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnAfterFrame() override;
  void OnDestroyed() override;

  int Taps() const { return _taps; }
  bool Clean() const { return _taps >= tapsToClean; }
  // The camera that films the child's car for the panel; none when the level has no car.
  engine::Camera* CarCamera() const { return _camera.Get(); }

  std::vector<engine::Ref<TapToy>> toys;
  engine::Ref<engine::RawImage> carView;
  engine::Ref<engine::UIImage> dirt;
  std::shared_ptr<engine::Sprite> foam;
  engine::Ref<engine::UIImage> trafficLight;
  std::shared_ptr<engine::Sprite> redLight;
  std::shared_ptr<engine::Sprite> yellowLight;
  std::shared_ptr<engine::Sprite> greenLight;
  engine::Ref<engine::SceneObject> playButton;
  std::string cleanSFX;
  int tapsToClean = 6;

 private:
  // The level's car, filmed by a camera of the wash that sees only the car's layer.
  void ShowTheChildsCar();
  bool FrameTheCar();
  void Washed(TapToy& toy);
  void Foam();
  engine::Routine FadeFoam(engine::Ref<engine::SceneObject> puff);
  engine::Routine Pulse(engine::Ref<engine::SceneObject> button);
  void PutTheCarBack();

  engine::Ref<engine::SceneObject> _car;
  engine::Ref<engine::Camera> _camera;
  std::shared_ptr<engine::RenderTexture> _texture;
  std::vector<std::pair<engine::Ref<engine::SceneObject>, int>> _moved;
  std::vector<engine::SpriteRenderer*> _framed;  // the car's pictures, gathered on each framing
  std::vector<int> _seen;
  int _taps = 0;
};

}  // namespace game
