// The shipped-course fixture with the attractions' class-wide events cleared.
#pragma once

#include "game/attractions/LiftTrigger.h"
#include "game/attractions/RollerTrigger.h"
#include "tests/game/driving/DrivingFixture.h"

namespace attractions_test {

// Both events are static and outlive a scene, so a handler left behind would be called in the next
// test. They are cleared after the base SetUp, so tests add handlers later.
class AttractionsTest : public driving_test::ShippedCourseTest {
 protected:
  void SetUp() override {
    ShippedCourseTest::SetUp();
    ClearEvents();
  }
  void TearDown() override {
    ShippedCourseTest::TearDown();
    ClearEvents();
  }
  static void ClearEvents() {
    game::LiftTrigger::OnLifWorkCompleted.Clear();
    game::RollerTrigger::OnRollerCosterTriggerHit.Clear();
  }
};

}  // namespace attractions_test
