// A headless engine for the driving components: fresh class-wide state, the project's layers (the road
// is on "ROAD"), and small course pieces built in code.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/ProjectSettings.h"
#include "game/core/SceneBuilder.h"
#include "game/driving/CameraZoomController.h"
#include "game/driving/Car.h"
#include "game/driving/CarMovement.h"
#include "game/driving/InputController.h"
#include "game/driving/LevelManager.h"
#include "game/driving/Rumbler.h"
#include "game/minigames/MiniGameScript.h"
#include "game/screens/GameOverScreen.h"
#include "tests/support/EngineFixture.h"

namespace driving_test {

class DrivingTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::ContentRoot::SetPath(std::string(DD_SOURCE_DIR) + "/content");
    ASSERT_TRUE(engine::ProjectSettings::Load());
    ResetStatics();
    engine::AssetStore::Get();  // the game's catalogue: car and obstacle templates, sounds
  }
  void TearDown() override {
    EngineTest::TearDown();
    ResetStatics();
  }
  static void ResetStatics() {
    engine::Input::Reset();
    game::LevelManager::ResetForNewRun();
    game::InputController::ResetForNewRun();
    game::SceneBuilder::ResetForNewRun();
    game::GameOverScreen::ResetForNewRun();
    game::CarMovement::OnAccelerateButtonPressed.Clear();
    game::CarMovement::OnAccelerateButtonReleased.Clear();
    game::Rumbler::OnSpeedBreaker.Clear();
    game::MiniGameScript::OnMiniGameStarted.Clear();
    game::MiniGameScript::OnMiniGameEnded.Clear();
    game::MiniGameScript::PanCameraEvent.Clear();
    game::MiniGameScript::changeFOVForCarColoringMiniGame.Clear();
    game::MiniGameScript::changeFOVAfterMiniGameComplete.Clear();
    game::CameraZoomController::enablePaintPanel.Clear();
  }

  bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      runtime->Step();
    }
    return done();
  }

  // Frames until done, for work that waits on the asset store: its files are read on a worker thread, so
  // the frames give the worker real time (up to 20 s) rather than a count of frames.
  bool LoadsUntil(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      runtime->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // A road line on the "ROAD" layer, tagged "ROAD" as the tyres' ground checks expect.
  static engine::SceneObject& Road(std::vector<engine::Vec2> points) {
    engine::SceneObject& road = engine::SceneObject::Create("Road");
    road.layer = engine::Layers::NameToLayer("ROAD");
    road.tag = "ROAD";
    road.AddComponent<engine::EdgeCollider2D>().SetPoints(std::move(points));
    return road;
  }

  // A small car of the template's structure, built in code: root (Car) > Body (body, controller, both
  // joints on the body, engine sound) and two wheel holders with their wheels. Built inactive so that
  // a test can set fields before the car wakes; Wake() brings it to life.
  struct TestCar {
    engine::SceneObject* root = nullptr;
    game::Car* car = nullptr;
    game::CarController* controller = nullptr;
    engine::RigidBody2D* body = nullptr;
    engine::RigidBody2D* back = nullptr;
    engine::RigidBody2D* front = nullptr;
    engine::AudioSource* engineSound = nullptr;
    void Wake() const { root->SetActive(true); }
  };
  static TestCar MakeCar(engine::Vec2 at, std::shared_ptr<game::CarData> data = nullptr) {
    TestCar t;
    t.root = &engine::SceneObject::Create("Car");
    t.root->SetActive(false);
    t.root->GetTransform().SetPosition(at);
    engine::SceneObject& body = engine::SceneObject::Create("Body", t.root);
    body.tag = "Player";
    t.body = &body.AddComponent<engine::RigidBody2D>();
    t.body->SetMass(2);
    body.AddComponent<engine::BoxCollider2D>().SetSize({3.6f, 1.2f});
    auto wheel = [&](const char* name, const char* tag, float x) {
      engine::SceneObject& holder = engine::SceneObject::Create(std::string(name) + "Holder", t.root);
      holder.GetTransform().SetLocalPosition({x, -0.8f});
      engine::SceneObject& w = engine::SceneObject::Create(name, &holder);
      w.tag = tag;
      auto& rb = w.AddComponent<engine::RigidBody2D>();
      rb.SetMass(0.5f);
      auto& circle = w.AddComponent<engine::CircleCollider2D>();
      circle.SetRadius(0.45f);
      circle.SetFriction(1.2f);
      auto& joint = body.AddComponent<engine::WheelJoint2D>();
      joint.SetConnectedBody(&rb);
      joint.SetAnchor({x, -0.8f});
      return std::pair<engine::RigidBody2D*, engine::WheelJoint2D*>(&rb, &joint);
    };
    auto [back, backJoint] = wheel("BackWheel", "BackWheel", -1);
    auto [front, frontJoint] = wheel("FrontWheel", "FrontWheel", 1);
    t.back = back;
    t.front = front;
    backJoint->SetUseMotor(true);
    backJoint->SetMotor({0, 100});
    t.engineSound = &body.AddComponent<engine::AudioSource>();
    t.controller = &body.AddComponent<game::CarController>();
    t.controller->motorWheel = backJoint;
    t.controller->frontWheel = frontJoint;
    t.controller->isMobile = true;
    t.car = &t.root->AddComponent<game::Car>();
    t.car->carData = data ? data : std::make_shared<game::CarData>();
    return t;
  }

  static void Key(engine::Key key, bool down) {
    engine::InputEvent e{
        down ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp, key, {}, 0, 0, 1.0f};
    engine::Input::Push(e);
  }
};

}  // namespace driving_test
