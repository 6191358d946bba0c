// A headless engine for the driving components: fresh class-wide state, the project's layers (the road
// is on "ROAD"), and small course pieces built in code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/ProjectSettings.h"
#include "game/core/SceneBuilder.h"
#include "game/driving/CameraZoomController.h"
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

  // A road line on the "ROAD" layer, tagged "ROAD" as the tyres' ground checks expect.
  static engine::SceneObject& Road(std::vector<engine::Vec2> points) {
    engine::SceneObject& road = engine::SceneObject::Create("Road");
    road.layer = engine::Layers::NameToLayer("ROAD");
    road.tag = "ROAD";
    road.AddComponent<engine::EdgeCollider2D>().SetPoints(std::move(points));
    return road;
  }

  static void Key(engine::Key key, bool down) {
    engine::InputEvent e{
        down ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp, key, {}, 0, 0, 1.0f};
    engine::Input::Push(e);
  }
};

}  // namespace driving_test
