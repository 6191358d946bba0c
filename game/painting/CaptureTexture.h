// Makes the render texture that a picture camera draws into and hands it to the saver of the stamp
// painting scene. Content cannot name a render texture asset, so the scene gives the size here.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

class SaveAndShow;

class CaptureTexture : public engine::Behaviour {
  DD_TYPE(CaptureTexture)

 public:
  int32_t width = 512;
  int32_t height = 256;
  engine::Ref<engine::Camera> pictureCamera;
  engine::Ref<SaveAndShow> saver;

  void OnWake() override;
};

}  // namespace game
