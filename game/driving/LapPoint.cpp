/*
 * Lets a car's touch on a marker's trigger drive the level: by the marker's type it changes the
 * game state on LevelManager and brings up the game-over screen or a mini-game. A mini-game marker
 * also starts a routine that later carries the car to carSpawnPos. The marker's own collider goes
 * off at the first touch by a car, which is what makes it act once.
 */
#include "game/driving/LapPoint.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Constants.h"
#include "game/driving/Car.h"
#include "game/driving/CarColliderInfoHolder.h"
#include "game/driving/LevelManager.h"
#include "game/screens/GameOverScreen.h"

namespace game {

DD_REGISTER_ENUM(LapPointType, {"START", LapPointType::START}, {"MINIGAME", LapPointType::MINIGAME},
                 {"END", LapPointType::END})
DD_REGISTER_COMPONENT(LapPoint)
void LapPoint::Describe(engine::TypeBuilder<LapPoint>& t) {
  t.Field("type", &LapPoint::type)
      .Field("carSpawnPos", &LapPoint::carSpawnPos)
      .Field("miniGameScript", &LapPoint::miniGameScript);
}

void LapPoint::OnWake() {
  _mainCollider = GetComponent<engine::Collider2D>();
  _renderer = GetComponent<engine::Renderer>();
  // The start marker only supplies a position, so its trigger is off from the beginning and a car
  // placed there does not set it off.
  if (type == LapPointType::START && _mainCollider) _mainCollider->SetEnabled(false);
  // Markers are seen only while the course is being laid out.
  if (_renderer) _renderer->SetEnabled(false);
}

engine::Vec3 LapPoint::GetStartPoint() const {
  if (type == LapPointType::START && carSpawnPos) return carSpawnPos->position();
  return {};
}

void LapPoint::OnTriggerBegin(engine::Collider2D& other) {
  if (!other.CompareTag(Constants::CAR_TAG)) return;
  // Done before the switch: a second tagged collider, or the same one coming back, would otherwise
  // end the level or start the mini-game again.
  if (_mainCollider) _mainCollider->SetEnabled(false);
  LevelManager* level = LevelManager::Instance();
  switch (type) {
    case LapPointType::END:
      if (!level) return;
      level->ChangeGameState(GameState::GAMEOVER);
      level->StartRoutine(GameOverScreen::ShowScreen());
      break;
    case LapPointType::MINIGAME:
      if (level) level->ChangeGameState(GameState::MINIGAME);
      // Without a template no mini-game appears and the car stays where it is, though the state
      // has already changed.
      if (miniGameScript) {
        engine::Instantiate(*miniGameScript);
        StartRoutine(MoveCarAfterMiniGameStart(&other));
      }
      break;
    case LapPointType::START: engine::Log::Line("Started"); break;
  }
}

// The car is moved as a whole (its root, with the body and wheels), so that the body ends up at the
// spawn object; moving only the trigger's object would pull the trigger off the car.
engine::Routine LapPoint::MoveCarAfterMiniGameStart(engine::Ref<engine::Collider2D> carCollider) {
  co_await engine::Seconds(MINIGAME_CAR_MOVE_DELAY);
  // Both are handles, since the car or the spawn object may be gone after the wait.
  if (!carCollider || !carSpawnPos) co_return;
  engine::Vec3 target = carSpawnPos->position();
  auto* holder = carCollider->GetComponent<CarColliderInfoHolder>();
  Car* car = holder ? holder->car.Get() : nullptr;
  engine::RigidBody2D* body = carCollider->AttachedRigidbody();
  if (car && body) {
    engine::Transform& root = car->GetTransform();
    // Shifts the root by the gap between body and target: with the root at x 10, the body at 12
    // and the target at 50 the shift is 38, so the root goes to 48 and the body lands on 50.
    root.SetPosition(root.position() + (target - body->GetTransform().position()));
  } else {
    // With no car or body to measure from, the collider's own object is put on the target.
    carCollider->GetTransform().SetPosition(target);
  }
}

}  // namespace game
