// The primary pointer (first touch, else the mouse's left button) frame by frame, fed through the event queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using K = InputEvent::Kind;

// Mouse rows leave finger at its default of 1, and the loop below copies it into the event all the
// same.
struct Ev {
  K kind;
  Vec2 at;
  int finger = 1;
};

// One frame: the events queued before it, then what the pointer reads after it.
struct FrameStep {
  // The whole list is queued before one frame runs, so two entries here are two events inside the
  // same frame.
  std::vector<Ev> events;
  std::string expected;  // "held", "down", "up" in that order, space separated; "" for none
  Vec2 position;
};

struct PointerCase {
  const char* name;
  std::vector<FrameStep> frames;
};

// Builds the text from three separate polls in a fixed order, so one string comparison also
// catches a flag that is set when it should not be.
std::string Reading() {
  std::string out;
  auto add = [&](bool on, const char* word) {
    if (!on) return;
    if (!out.empty()) out += " ";
    out += word;
  };
  add(Input::GetPointer(), "held");
  add(Input::GetPointerDown(), "down");
  add(Input::GetPointerUp(), "up");
  return out;
}

class InputPointerTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(InputPointerTest, PressHoldAndReleaseOfThePrimaryPointer) {
  // A tap inside one frame is spread over two: "held down" first, "up" in the next. Once a finger
  // is gone the position falls back to the mouse's, which is {0, 0} after a reset with no mouse
  // events and {5, 5} in the takeover case.
  const PointerCase cases[] = {
      {"mouse click",
       {{{{K::MouseDown, {10, 20}}}, "held down", {10, 20}},
        {{{K::MouseMove, {12, 22}}}, "held", {12, 22}},
        {{{K::MouseUp, {12, 22}}}, "up", {12, 22}},
        {{}, "", {12, 22}}}},
      {"finger press, hold and lift",
       {{{{K::TouchDown, {30, 40}}}, "held down", {30, 40}},
        {{}, "held", {30, 40}},
        {{{K::TouchMove, {35, 40}}}, "held", {35, 40}},
        {{{K::TouchUp, {35, 40}}}, "up", {35, 40}},
        {{}, "", {0, 0}}}},
      {"tap between two frames",
       {{{{K::TouchDown, {30, 40}}, {K::TouchUp, {30, 40}}}, "held down", {30, 40}},
        {{}, "up", {30, 40}},
        {{}, "", {0, 0}}}},
      {"a finger takes over from a held mouse and hands it back",
       {{{{K::MouseDown, {5, 5}}}, "held down", {5, 5}},
        {{{K::TouchDown, {50, 60}}}, "held down", {50, 60}},
        {{{K::MouseUp, {5, 5}}}, "held", {50, 60}},
        {{{K::TouchUp, {50, 60}}}, "up", {50, 60}},
        {{}, "", {5, 5}}}},
      {"the first finger leads; a second finger's lift is not the pointer's",
       {{{{K::TouchDown, {10, 10}, 1}}, "held down", {10, 10}},
        {{{K::TouchDown, {90, 90}, 2}}, "held", {10, 10}},
        {{{K::TouchUp, {90, 90}, 2}}, "held", {10, 10}},
        {{{K::TouchUp, {10, 10}, 1}}, "up", {10, 10}}}},
  };
  for (const PointerCase& c : cases) {
    // Drops buttons, fingers and positions left by the previous case; the {0, 0} expected after a
    // lifted finger depends on it.
    Input::Reset();
    int frame = 0;
    for (const FrameStep& f : c.frames) {
      for (const Ev& e : f.events) {
        InputEvent ie{};
        ie.kind = e.kind;
        ie.position = e.at;
        ie.fingerId = e.finger;
        Input::Push(ie);
      }
      // Runs after the pushes, so the queued events are applied in this frame and the polls below
      // read its result.
      Frames(1);
      EXPECT_EQ(Reading(), f.expected) << c.name << ", frame " << frame;
      EXPECT_EQ(Input::pointerPosition(), f.position) << c.name << ", frame " << frame;
      ++frame;
    }
  }
}
