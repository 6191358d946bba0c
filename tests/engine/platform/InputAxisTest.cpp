// The keyboard's horizontal axis rises and falls gradually; the raw axis follows the keys at once.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class InputAxisTest : public testing_support::EngineTest {
 protected:
  void Key(Key k, bool down) {
    InputEvent e{};
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.key = k;
    Input::Push(e);
  }
  float Axis() const { return Input::GetAxis("Horizontal"); }
};

}  // namespace

TEST_F(InputAxisTest, RisesAndFallsAtThreeUnitsASecond) {
  Key(Key::Right, true);
  Frames(1);
  EXPECT_NEAR(Axis(), 0.05f, 1e-5f);  // one 1/60 s frame
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  Frames(9);
  EXPECT_NEAR(Axis(), 0.5f, 1e-4f);
  Frames(15);
  EXPECT_EQ(Axis(), 1.0f);  // clamped
  Key(Key::Right, false);
  Frames(1);
  EXPECT_NEAR(Axis(), 0.95f, 1e-4f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  Frames(19);
  EXPECT_EQ(Axis(), 0.0f);  // settles exactly on zero
  Frames(5);
  EXPECT_EQ(Axis(), 0.0f);
}

TEST_F(InputAxisTest, ReversingSnapsThroughZero) {
  Key(Key::D, true);  // A and D count as left and right
  Frames(10);
  ASSERT_NEAR(Axis(), 0.5f, 1e-4f);
  Key(Key::D, false);
  Key(Key::Left, true);
  Frames(1);
  EXPECT_NEAR(Axis(), -0.05f, 1e-5f);
}

TEST_F(InputAxisTest, OpposingKeysCancel) {
  Key(Key::Right, true);
  Frames(10);
  Key(Key::A, true);
  Frames(1);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_NEAR(Axis(), 0.45f, 1e-4f);  // falls back as if released
}
