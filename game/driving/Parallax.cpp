/*
 * Places a scenery layer from the camera's x in the physics step, around a base position that
 * moves by one picture width at a time. OnFirstFrame measures the base and the width that the
 * steps rely on.
 */
#include "game/driving/Parallax.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

DD_REGISTER_COMPONENT(Parallax)
void Parallax::Describe(engine::TypeBuilder<Parallax>& t) {
  t.Field("cam", &Parallax::cam).Field("parallaxEffect", &Parallax::parallaxEffect);
}

void Parallax::OnFirstFrame() {
  startPos = GetTransform().position().x;
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) length = sprite->GetBounds().size().x;
  engine::Log::Line("Start Pos :: " + std::to_string(startPos));
}

void Parallax::OnPhysicsStep() {
  if (!cam) return;
  float c = cam->GetTransform().position().x;
  engine::Vec3 p = GetTransform().position();
  GetTransform().SetPosition({startPos + c * parallaxEffect, p.y, p.z});
  // How far the camera has moved against the layer: with effect 0.75, width 20 and base 0, camera
  // x 84 gives 21, so the base becomes 20, which shows from the next step.
  float t = c * (1 - parallaxEffect);
  if (t > startPos + length) {
    startPos += length;
  } else if (t < startPos - length) {
    startPos -= length;
  }
}

}  // namespace game
