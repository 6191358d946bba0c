// A headless engine for the driving components: fresh class-wide state, the project's layers (the road
// is on "ROAD"), and small course pieces built in code.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenLocation.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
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

  // Frames until one more physics step has run.
  void Step() {
    float t = engine::Time::fixedTime();
    FramesUntil([t] { return engine::Time::fixedTime() > t; }, 10);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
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

// The shipped course "Level" with a fresh data folder, the car carried in as the garage does it, and a
// drive on the gas as a child plays it.
class ShippedCourseTest : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "dd-course-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _root = pattern;
    engine::PersistentData::SetPath(_root);
    engine::Preferences::Open(_root);
    runtime->System<engine::EventSystem>();
  }
  void TearDown() override {
    DrivingTest::TearDown();
    engine::PersistentData::SetPath("");
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }

  // As the garage does: the car is made before the level and kept across the load.
  static game::Car* CarryIn(const std::string& carTemplate) {
    std::string error;
    auto templ =
        std::dynamic_pointer_cast<engine::ObjectTemplate>(engine::AssetStore::Get().LoadNow(carTemplate, error));
    EXPECT_TRUE(templ) << error;
    if (!templ) return nullptr;
    engine::SceneObject* car = engine::Instantiate(*templ);
    engine::KeepAcrossLoads(*car);
    return car->GetComponent<game::Car>();
  }
  bool LoadLevel() {
    if (!engine::SceneManager::Get().LoadScene("Level")) return false;
    return LoadsUntil([] { return game::LevelManager::GameState() == game::GameState::CARDRIVE; });
  }
  // A fresh start of the course with the car of that colour ("Red", "Blue", ...) carried in.
  engine::Ref<game::Car> LevelWithCar(const std::string& colour) {
    TearDown();
    SetUp();
    engine::Ref<game::Car> car = CarryIn("driving/cars/" + colour + "Car.json");
    if (!car || !LoadLevel()) return nullptr;
    return car;
  }

  // The gas pedal let go and pressed again.
  void PressGasAgain() {
    Key(engine::Key::Right, false);
    runtime->Step();
    Key(engine::Key::Right, true);
  }

  // A tap of the mouse on a scene object's screen position, as the child's finger would give it.
  void TapOn(const std::string& name) {
    engine::SceneObject* target = engine::Runtime::FindByName(name);
    std::optional<engine::Vec2> at = target ? engine::ScreenLocation::Of(*target) : std::nullopt;
    ASSERT_TRUE(at) << name << " is not on the screen";
    engine::Input::Push({engine::InputEvent::Kind::MouseDown, engine::Key::Unknown, *at, 0, 0, 1});
    runtime->Step();
    engine::Input::Push({engine::InputEvent::Kind::MouseUp, engine::Key::Unknown, *at, 0, 0, 1});
  }

  struct GasDrive {
    bool finished = false;
    int frames = 0;
    int miniGames = 0;
    // Times a mini-game, a lift or the coaster gave the car back, and how many of those times the held
    // gas drove it again at once.
    int handBacks = 0;
    int drivenAtOnce = 0;
  };
  // Holds the gas (the arrow key that presses the gas pedal) from where the car stands until the game is
  // over (or the frames run out), pressed once and never let go, as a child plays: a mini-game is played
  // through with the mouse (the tap round's play button, the colouring's tick), and the car must drive
  // on by itself whenever a mini-game, a lift or the coaster hands it back. `each` sees every frame's
  // state and the one before it.
  GasDrive DriveOnGas(int frameLimit,
                      const std::function<void(game::GameState now, game::GameState last)>& each = nullptr) {
    GasDrive d;
    engine::Ref<game::MiniGameScript> started;
    int token = game::MiniGameScript::OnMiniGameStarted.Add([&](game::MiniGameScript* m) { started = m; });
    Key(engine::Key::Right, true);
    game::GameState last = game::LevelManager::GameState();
    int handedBackAt = -1;
    for (; d.frames < frameLimit && !d.finished; ++d.frames) {
      runtime->Step();
      if (started) {
        started = nullptr;
        ++d.miniGames;
        Frames(30);
        bool colouring = engine::Runtime::FindByName("ConfirmButton") != nullptr;
        TapOn(colouring ? "ConfirmButton" : "PlayButton");
      }
      game::GameState now = game::LevelManager::GameState();
      if (now == game::GameState::CARDRIVE && (last == game::GameState::MINIGAME || last == game::GameState::LIFT ||
                                               last == game::GameState::ROLLERCOASTER)) {
        ++d.handBacks;
        handedBackAt = d.frames;
      }
      if (handedBackAt >= 0 && d.frames - handedBackAt <= 2) {
        auto* car = engine::Runtime::FindObjectOfType<game::CarController>();
        if (car && car->HoriTemp == 1 && game::InputController::CurrentInputValue == 1) {
          ++d.drivenAtOnce;
          handedBackAt = -1;
        }
      }
      if (each) each(now, last);
      last = now;
      d.finished = now == game::GameState::GAMEOVER;
    }
    game::MiniGameScript::OnMiniGameStarted.Remove(token);
    Key(engine::Key::Right, false);
    return d;
  }

 private:
  std::string _root;
};

}  // namespace driving_test
