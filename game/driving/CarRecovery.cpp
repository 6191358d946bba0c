#include "game/driving/CarRecovery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/driving/Car.h"
#include "game/driving/CarController.h"
#include "game/driving/GameManagers.h"
#include "game/driving/LevelManager.h"

namespace game {

DD_REGISTER_COMPONENT(CarRecovery)
void CarRecovery::Describe(engine::TypeBuilder<CarRecovery>& t) {
  t.Field("stuckSeconds", &CarRecovery::stuckSeconds)
      .Field("overturnedAngle", &CarRecovery::overturnedAngle)
      .Field("overturnedSeconds", &CarRecovery::overturnedSeconds)
      .Field("backDistance", &CarRecovery::backDistance)
      .Field("rideHeight", &CarRecovery::rideHeight)
      .Field("halfWheelBase", &CarRecovery::halfWheelBase)
      .Field("puff", &CarRecovery::puff)
      .Field("sound", &CarRecovery::sound);
}

void CarRecovery::OnWake() {
  _car = GetComponentInParent<Car>();
  _controller = GetComponent<CarController>();
  _body = GetComponent<engine::RigidBody2D>();
}

// A car of a distance course is made in the course's scene; a level's car comes from the garage and
// answers to the level manager instead.
void CarRecovery::OnFirstFrame() { _course = engine::Runtime::FindObjectOfType<GameManagers>(); }

bool CarRecovery::DrivenByTheChild() const {
  if (LevelManager::Instance()) return LevelManager::GameState() == GameState::CARDRIVE;
  const GameManagers* course = _course.Get();
  return course && course->Started && course->IsEnabled() && !course->fuelFinished;
}

bool CarRecovery::Overturned() const {
  float z = _body->Rotation();
  float fromUpright = std::min(z, 360 - z);
  return fromUpright > overturnedAngle && _body->Velocity().Length() < AT_REST_SPEED;
}

void CarRecovery::StartWatching() {
  _fromX = _body->Position().x;
  _withoutProgress = 0;
  _overturnedFor = 0;
  _watching = true;
}

void CarRecovery::OnPhysicsStep() {
  CarController* controller = _controller.Get();
  if (!_body || !controller || !_body->Simulated()) return;
  if (!DrivenByTheChild()) {
    _watching = false;
    return;
  }
  if (!_watching) StartWatching();
  const float step = engine::Time::fixedDeltaTime();
  float x = _body->Position().x;
  if (controller->GasGiven()) {
    if (x > _fromX + PROGRESS_DISTANCE) {
      _fromX = x;
      _withoutProgress = 0;
    } else {
      _withoutProgress += step;
    }
  } else if (x < _fromX) {
    // Rolled back without gas: the next drive forward is measured from here.
    _fromX = x;
    _withoutProgress = 0;
  }
  // On a distance course a car on its roof loses the run; that is the course's to decide.
  const GameManagers* course = _course.Get();
  bool roofLoss = course && course->isDead;
  _overturnedFor = Overturned() && !roofLoss ? _overturnedFor + step : 0;
  if (_withoutProgress >= stuckSeconds || _overturnedFor >= overturnedSeconds) Recover();
}

bool CarRecovery::RoadAt(float x, float fromY, float& y) {
  static const uint32_t mask = engine::Layers::GetMask({CarController::ROAD_LAYER});
  engine::RaycastHit2D hit = engine::Physics2D::Raycast({x, fromY}, {0, -1}, LOOK_UP + LOOK_DOWN, mask);
  if (!hit || hit.distance <= 0) return false;
  if (engine::RigidBody2D* body = hit.rigidbody.Get(); body && body->BodyType() != engine::RigidBodyType2D::Static)
    return false;
  y = hit.point.y;
  return true;
}

void CarRecovery::Recover() {
  Car* car = _car.Get();
  if (!car || !_body) return;
  engine::Vec2 stopped = _body->Position();
  float fromY = stopped.y + LOOK_UP;
  // The road a little behind, measured under both wheels so that neither starts inside a slope; past a
  // lift's platform the next spot further back is tried. Stuck at the same place again, further back.
  _timesHere = _recoveries > 0 && std::fabs(stopped.x - _lastStoppedX) < backDistance ? _timesHere + 1 : 0;
  _lastStoppedX = stopped.x;
  const int first = std::min(_timesHere, MOST_TIMES_BACK - 1) + 1;
  engine::Vec2 place = stopped + engine::Vec2{0, 1};
  for (int i = first; i < first + PLACES_TRIED; ++i) {
    float x = stopped.x - backDistance * static_cast<float>(i);
    float back = 0, middle = 0, front = 0;
    if (RoadAt(x - halfWheelBase, fromY, back) && RoadAt(x, fromY, middle) && RoadAt(x + halfWheelBase, fromY, front)) {
      place = {x, std::max({back, middle, front}) + rideHeight};
      break;
    }
  }
  // The body sits at the car root's origin, so putting the root there puts the car there.
  Puff(stopped);
  car->PlaceAt({place.x, place.y, car->GetTransform().position().z});
  Puff(place);
  if (engine::AudioSource* s = sound.Get()) s->Play();
  ++_recoveries;
  engine::Log::Write("The car was stuck at ", stopped.x, ", ", stopped.y, " and is lifted back onto the road at ",
                     place.x, ", ", place.y);
  StartWatching();
}

void CarRecovery::Puff(engine::Vec2 at) {
  engine::ParticleSystem* p = puff.Get();
  if (!p) return;
  engine::Transform& t = p->GetTransform();
  t.SetPosition({at.x, at.y, t.position().z});
  p->Emit(PUFF_PARTICLES);
}

}  // namespace game
