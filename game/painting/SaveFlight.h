// What the child sees when the stamp picture is saved: a copy of the picture leaves the drawing and
// flies, shrinking, into the small gallery icon, with a camera's click; the icon bounces as it lands.
// Every save shows it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "game/painting/SaveAndShow.h"

namespace game {

class SaveFlight : public engine::Behaviour {
  DD_TYPE(SaveFlight)

 public:
  static constexpr float FLIGHT_SECONDS = 0.6f;
  static constexpr float LANDED_SCALE = 0.12f;

  // A raw image under the canvas showing the saved picture; hidden until a save.
  engine::Ref<engine::SceneObject> flyingPicture;
  // The gallery icon the picture flies into, under the same parent.
  engine::Ref<engine::Transform> galleryIcon;
  engine::Ref<SaveAndShow> saver;
  std::string cameraSFX;

  bool Flying() const { return _flying; }

  void OnWake() override;
  // Bound to the save button, beside the save itself.
  void Play();

 private:
  bool _flying = false;
  engine::Vec3 _start;
};

}  // namespace game
