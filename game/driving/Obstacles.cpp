/*
 * Handles the two kinds of obstacle through separate hooks: a wheel entering the trigger of a
 * static one slows the car, and a collision with a Player-tagged object sends a non-static one
 * flying. Both paths play the impact sound, whose name is replaced by the key that the load hands
 * back. The _hit flag keeps the fly-off to one per obstacle and lets a tagged obstacle that was
 * hit set off the next.
 */
#include "game/driving/Obstacles.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/AudioSystem.h"
#include "game/core/Constants.h"
#include "game/driving/CarController.h"

namespace game {

DD_REGISTER_ENUM(ObstacleType, {"Static", ObstacleType::Static}, {"NonStatic", ObstacleType::NonStatic})
DD_REGISTER_COMPONENT(Obstacles)
void Obstacles::Describe(engine::TypeBuilder<Obstacles>& t) {
  t.Field("type", &Obstacles::type).Field("onImpactSFX", &Obstacles::onImpactSFX);
}

void Obstacles::OnWake() {
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio) return;
  engine::Ref<Obstacles> self(this);
  // The clip may finish loading after this obstacle has gone, so the callback holds a handle and
  // tests it before storing the key.
  audio->LoadAudioClip(onImpactSFX, [self](const std::string& key) {
    if (self) self->onImpactSFX = key;
  });
}

void Obstacles::PlayImpact() const {
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(onImpactSFX);
}

void Obstacles::OnTriggerBegin(engine::Collider2D& other) {
  if (type == ObstacleType::NonStatic) return;
  engine::SceneObject& wheel = other.Owner();
  if (!wheel.CompareTag(Constants::FRONT_WHEEL_TAG) && !wheel.CompareTag(Constants::BACK_WHEEL_TAG)) return;
  if (wheel.GetComponent<Obstacles>()) return;
  PlayImpact();
  // The car's root is two levels above each wheel body.
  engine::SceneObject* carRoot = wheel.Parent() ? wheel.Parent()->Parent() : nullptr;
  CarController* car = carRoot ? carRoot->GetComponentInChildren<CarController>() : nullptr;
  if (!car || !car->carbody) return;
  engine::Vec2 v = car->carbody->Velocity();
  // Only the forward part is cut, and not below zero: 50 becomes 30 and 12 becomes 0. A car
  // rolling back at -5 is also set to 0.
  car->carbody->SetVelocity({std::max(v.x - SPEED_LOSS, 0.0f), v.y});
}

void Obstacles::OnCollisionBegin(const engine::Collision2D& collision) {
  if (_hit || type == ObstacleType::Static) return;
  engine::SceneObject* other = collision.GameObject();
  if (!other || !other->CompareTag(PLAYER_TAG)) return;
  // Another obstacle sets this one off only once it has been hit itself.
  if (auto* obstacle = other->GetComponent<Obstacles>(); obstacle && !obstacle->_hit) return;
  StartRoutine(FlyOff());
}

engine::Routine Obstacles::FlyOff() {
  if (auto* body = GetComponent<engine::RigidBody2D>()) body->SetVelocity({FLY_OFF_SPEED, FLY_OFF_SPEED});
  // Set ahead of the first wait, so that OnCollisionBegin turns away further hits while the
  // obstacle fades.
  _hit = true;
  PlayImpact();
  if (auto* sprite = GetComponentInChildren<engine::SpriteRenderer>()) {
    engine::Ref<engine::SpriteRenderer> fading(sprite);
    float before = 0;
    // The test uses the alpha from before the step, so the loop ends once that was already below
    // zero: from 1, in steps of 0.05, after about 22 frames.
    do {
      if (!fading) break;
      before = fading->color.a;
      fading->color.a = before - FADE_STEP;
      co_await engine::NextFrame();
    } while (before >= 0);
  }
  // Gone by the end of this frame: the routine itself runs on the object it removes.
  engine::Destroy(&Owner());
}

}  // namespace game
