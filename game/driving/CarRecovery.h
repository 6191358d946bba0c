// Gets a stranded car going again on any course: when the child holds the gas and the car makes no
// headway for a few seconds, or the car lies on its side or its roof, it is lifted back onto the road a
// little behind where it stopped, upright and at rest, with a puff and a sound. A car that is merely
// slow on a hill keeps moving forward and is left alone; so is a car the child does not drive (a lift,
// the coaster or a mini-game has it, or the level is over), and a car on its roof on a distance course,
// where that loses the run.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class Car;
class CarController;
class GameManagers;

class CarRecovery : public engine::Behaviour {
  DD_TYPE(CarRecovery)
 public:
  // How far the car must get ahead while the gas is held to count as getting on.
  static constexpr float PROGRESS_DISTANCE = 0.5f;
  // Faster than this the car is moving, whichever way up it is.
  static constexpr float AT_REST_SPEED = 1.5f;
  // Up to here above and below the car the road is looked for.
  static constexpr float LOOK_UP = 4;
  static constexpr float LOOK_DOWN = 60;
  // Spots tried further back when the road behind is a moving platform.
  static constexpr int PLACES_TRIED = 4;
  // A car stuck again where it was stuck last time is put down that much further back each time (up
  // to this many times the distance), so it gets a longer run at whatever holds it there.
  static constexpr int MOST_TIMES_BACK = 4;
  static constexpr int PUFF_PARTICLES = 24;

  void OnWake() override;
  void OnFirstFrame() override;
  void OnPhysicsStep() override;

  // Lifts the car back onto the road now.
  void Recover();
  // How often the car was lifted back since it was made.
  int Recoveries() const { return _recoveries; }

  // Seconds of gas without headway before the car is lifted back.
  float stuckSeconds = 3;
  // Tipped this far from upright (degrees) the car lies on its side or its roof...
  float overturnedAngle = 70;
  // ...and after this long there, at rest, it is lifted back.
  float overturnedSeconds = 1.5f;
  // How far behind the place it stopped the car is put down.
  float backDistance = 3;
  // Height of the car body above the road when it is put down (its wheels just clear of it).
  float rideHeight = 1.6f;
  // Half the distance between the wheels: the road is measured under both.
  float halfWheelBase = 1.2f;
  engine::Ref<engine::ParticleSystem> puff;
  engine::Ref<engine::AudioSource> sound;

 private:
  bool DrivenByTheChild() const;
  bool Overturned() const;
  // The height of the road at x, looked for from `fromY` down; nothing when there is none, or it is a
  // moving body (a lift's platform).
  static bool RoadAt(float x, float fromY, float& y);
  void StartWatching();
  void Puff(engine::Vec2 at);

  engine::Ref<Car> _car;
  engine::Ref<CarController> _controller;
  engine::Ref<engine::RigidBody2D> _body;
  engine::Ref<GameManagers> _course;
  float _fromX = 0;
  float _withoutProgress = 0;
  float _overturnedFor = 0;
  float _lastStoppedX = 0;
  int _timesHere = 0;
  bool _watching = false;
  int _recoveries = 0;
};

}  // namespace game
