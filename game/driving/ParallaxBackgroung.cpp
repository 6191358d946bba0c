/*
 * Moves a background by the horizontal input axis each frame, then wraps it round the camera, if
 * one is set, once it is too far off. Every move also puts its z at 0.
 */
#include "game/driving/ParallaxBackgroung.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace game {

DD_REGISTER_COMPONENT(ParallaxBackgroung)
void ParallaxBackgroung::Describe(engine::TypeBuilder<ParallaxBackgroung>& t) {
  t.Field("mainCameraPosition", &ParallaxBackgroung::mainCameraPosition)
      .Field("backgroundMoveSpeed", &ParallaxBackgroung::backgroundMoveSpeed)
      .Field("offsetByX", &ParallaxBackgroung::offsetByX);
}

void ParallaxBackgroung::OnFrame() {
  directionX = engine::Input::GetAxis("Horizontal") * backgroundMoveSpeed * engine::Time::deltaTime();
  engine::Vec3 p = GetTransform().position();
  GetTransform().SetPosition({p.x + directionX, p.y, 0});
  if (!mainCameraPosition) return;
  float camX = mainCameraPosition->position().x;
  float d = p.x + directionX - camX;
  // With offset 20 and the camera at 100, a background at 79 has d = -21 and jumps to 120; one at
  // 121 jumps to 80.
  if (d < -offsetByX) {
    GetTransform().SetPosition({camX + offsetByX, p.y, 0});
  } else if (d > offsetByX) {
    GetTransform().SetPosition({camX - offsetByX, p.y, 0});
  }
}

}  // namespace game
