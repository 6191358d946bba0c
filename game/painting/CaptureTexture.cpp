/*
 * Joins a camera to the saver through one render texture made at wake-up, so the saver holds the
 * same texture that the camera draws into. The size comes from the component's fields.
 */
#include "game/painting/CaptureTexture.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "game/painting/SaveAndShow.h"

namespace game {

DD_REGISTER_COMPONENT(CaptureTexture)

void CaptureTexture::Describe(engine::TypeBuilder<CaptureTexture>& t) {
  t.Field("width", &CaptureTexture::width)
      .Field("height", &CaptureTexture::height)
      .Field("pictureCamera", &CaptureTexture::pictureCamera)
      .Field("saver", &CaptureTexture::saver);
}

void CaptureTexture::OnWake() {
  engine::Camera* camera = pictureCamera.Get();
  SaveAndShow* target = saver.Get();
  // Both ends are checked before anything is made, so a missing one never leaves the other with a
  // texture that has no partner.
  if (!camera || !target) {
    engine::Log::Write("CaptureTexture: ", Owner().Path(), " needs a picture camera and a saver");
    return;
  }
  auto texture = std::make_shared<engine::RenderTexture>(width, height);
  texture->name = Owner().name + " picture";
  camera->targetTexture = texture;
  target->ATexture = texture;
}

}  // namespace game
