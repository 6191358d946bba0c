// Touch phases as the game reads them frame by frame, including fingers faster than a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class InputTouchTest : public testing_support::EngineTest {
 protected:
  static void Finger(InputEvent::Kind kind, int finger, Vec2 at) {
    InputEvent e{};
    e.kind = kind;
    e.fingerId = finger;
    e.position = at;
    e.pressure = 1;
    Input::Push(e);
  }
  // "finger:phase" for every touch of the frame just run.
  static std::string Phases() {
    static const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
    std::string out;
    for (const Touch& t : Input::touches()) {
      if (!out.empty()) out += " ";
      out += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)];
    }
    return out;
  }
};

}  // namespace

TEST_F(InputTouchTest, PhasesFollowTheFingerAcrossFrames) {
  using K = InputEvent::Kind;
  Finger(K::TouchDown, 1, {10, 10});
  Frames(1);
  EXPECT_EQ(Phases(), "1:began");
  Frames(1);
  EXPECT_EQ(Phases(), "1:stationary");
  Finger(K::TouchMove, 1, {14, 13});
  Frames(1);
  EXPECT_EQ(Phases(), "1:moved");
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{4, 3}));
  Finger(K::TouchUp, 1, {14, 13});
  Frames(1);
  EXPECT_EQ(Phases(), "1:ended");
  Frames(1);
  EXPECT_EQ(Phases(), "");
}

TEST_F(InputTouchTest, ATapWithinOneFrameBeginsThenEnds) {
  using K = InputEvent::Kind;
  // Finger 1 taps between two frames; finger 2, already down, lifts in the same frame.
  Finger(K::TouchDown, 2, {50, 50});
  Frames(1);
  Finger(K::TouchDown, 1, {10, 10});
  Finger(K::TouchMove, 1, {12, 10});
  Finger(K::TouchUp, 1, {12, 10});
  Finger(K::TouchUp, 2, {50, 50});
  Frames(1);
  EXPECT_EQ(Phases(), "2:ended 1:began");
  EXPECT_EQ(Input::GetTouch(1).position, (Vec2{12, 10}));
  Frames(1);
  EXPECT_EQ(Phases(), "1:ended");
  Frames(1);
  EXPECT_EQ(Phases(), "");
}
