// The driving fixture with the attractions' class-wide events cleared, and the car carried in as the
// garage does it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "game/attractions/LiftTrigger.h"
#include "game/attractions/RollerTrigger.h"
#include "game/driving/Car.h"
#include "tests/game/driving/DrivingFixture.h"

namespace attractions_test {

class AttractionsTest : public driving_test::DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "dd-attractions-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _root = pattern;
    engine::PersistentData::SetPath(_root);
    engine::Preferences::Open(_root);
    engine::AssetStore::Get();
    runtime->System<engine::EventSystem>();
    ClearEvents();
  }
  void TearDown() override {
    DrivingTest::TearDown();
    ClearEvents();
    engine::PersistentData::SetPath("");
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }
  static void ClearEvents() {
    game::LiftTrigger::OnLifWorkCompleted.Clear();
    game::RollerTrigger::OnRollerCosterTriggerHit.Clear();
  }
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
  // The gas pedal let go and pressed again, as a child does when an attraction hands the car back.
  void PressGasAgain() {
    Key(engine::Key::Right, false);
    runtime->Step();
    Key(engine::Key::Right, true);
  }

 private:
  std::string _root;
};

}  // namespace attractions_test
