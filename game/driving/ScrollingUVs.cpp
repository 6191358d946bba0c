/*
 * Accumulates a texture offset from the car body's speed and writes it to one material of the
 * renderer beside it. The body and renderer are looked up once, on the first frame.
 */
#include "game/driving/ScrollingUVs.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "game/driving/CarController.h"
#include "game/driving/CarMovement.h"
#include "game/driving/LevelManager.h"

namespace game {

DD_REGISTER_COMPONENT(ScrollingUVs)
void ScrollingUVs::Describe(engine::TypeBuilder<ScrollingUVs>& t) {
  t.Field("materialIndex", &ScrollingUVs::materialIndex).Field("xSpeed", &ScrollingUVs::xSpeed);
}

void ScrollingUVs::OnFirstFrame() {
  if (auto* controller = engine::Runtime::FindObjectOfType<CarController>()) rigidBody2d = controller->carbody;
  // Runs second, so a CarMovement's body replaces the CarController's when both exist.
  if (auto* movement = engine::Runtime::FindObjectOfType<CarMovement>()) rigidBody2d = movement->carbody;
  _mRenderer = GetComponent<engine::Renderer>();
}

void ScrollingUVs::OnAfterFrame() {
  if (LevelManager::GameState() == GameState::GAMEOVER) return;
  if (engine::RigidBody2D* body = rigidBody2d.Get()) {
    float m = body->Velocity().Length() / SPEED_PER_WIDTH;
    // With xSpeed 0.5, speed 10 adds 0.25 a second and anything from speed 20 up adds 0.5. Length
    // has no sign, so reversing scrolls the same way.
    if (m > 0.001f) _uvOffset += engine::Vec2{std::min(m, xSpeed), 0} * engine::Time::deltaTime();
  }
  engine::Renderer* renderer = _mRenderer.Get();
  if (!renderer || !renderer->IsEnabled()) return;
  if (engine::Material* material = renderer->GetMaterial(materialIndex)) material->SetTextureOffset(MainTex, _uvOffset);
}

}  // namespace game
