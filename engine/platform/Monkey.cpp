/*
 * Feeds random taps, drags, long presses and back keys to the engine's input. BeforeFrame pushes
 * the queued events that are due and, once the queue is empty and the pause is over, has Start
 * queue one whole gesture with a frame for each event. Start also sets _next, the earliest frame
 * for the following gesture.
 */
#include "engine/platform/Monkey.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

// Frames at 60 a second, so a seeded run repeats headless.
int64_t Frames(float seconds) { return std::max<int64_t>(1, std::llround(seconds * 60.0)); }

}  // namespace

Monkey::Monkey(uint64_t seed) : _random(seed) {}

// Every choice draws from the one generator, so adding or reordering draws changes all that
// follows for a given seed.
float Monkey::Between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(_random); }

Vec2 Monkey::Anywhere() {
  Vec2 s = Runtime::Get().GetPlatform().ScreenSize();
  return {std::floor(Between(0, s.x)), std::floor(Between(0, s.y))};
}

void Monkey::Push(InputEvent::Kind kind, Vec2 at, int64_t frame) {
  InputEvent e{};
  e.kind = kind;
  e.position = at;
  if (kind == InputEvent::Kind::KeyDown || kind == InputEvent::Kind::KeyUp) e.key = Key::Escape;
  _queued.push_back({frame, e});
}

void Monkey::Flush(int64_t frame) {
  std::vector<Timed> later;
  for (const Timed& t : _queued) {
    if (t.frame <= frame) {
      Input::Push(t.event);
    } else {
      later.push_back(t);
    }
  }
  _queued = std::move(later);
}

void Monkey::BeforeFrame() {
  if (!Runtime::Exists()) return;
  int64_t frame = Time::frameCount() + 1;
  Flush(frame);
  // Waiting for an empty queue keeps gestures from overlapping.
  if (!_queued.empty() || frame < _next) return;
  Start(frame);
  Flush(frame);  // a gesture's first event belongs to this frame
}

void Monkey::Start(int64_t frame) {
  using K = InputEvent::Kind;
  ++_gestures;
  int64_t end = frame + 1;
  float kind = Between(0, 1);
  Vec2 at = Anywhere();
  // One draw picks the gesture: 55% taps, 25% drags, 13% long presses and 7% back keys.
  if (kind < 0.55f) {  // a tap
    Push(K::MouseDown, at, frame);
    Push(K::MouseUp, at, end);
  } else if (kind < 0.80f) {  // a drag to another random place
    Vec2 to = Anywhere();
    int64_t length = Frames(Between(0.1f, 1.2f));
    constexpr int STEPS = 8;
    Push(K::MouseDown, at, frame);
    for (int i = 1; i <= STEPS; ++i) {
      float t = static_cast<float>(i) / STEPS;
      // Dividing by STEPS + 1 keeps the moves ahead of the release: for 45 frames they fall on 5,
      // 10 and so on to 40. For 6 frames the first would be 0 and is raised to 1, after the press.
      Push(K::MouseMove, {at.x + (to.x - at.x) * t, at.y + (to.y - at.y) * t},
           frame + std::max<int64_t>(1, length * i / (STEPS + 1)));
    }
    end = frame + length;
    Push(K::MouseUp, to, end);
  } else if (kind < 0.93f) {  // a long press
    end = frame + Frames(Between(0.8f, 4.0f));
    Push(K::MouseDown, at, frame);
    Push(K::MouseUp, at, end);
  } else {  // the back key
    Log::Write("Autoplay: monkey: key Escape");
    ++_backPresses;
    Push(K::KeyDown, at, frame);
    Push(K::KeyUp, at, end);
  }
  _next = end + Frames(Between(0.05f, 1.0f));
}

}  // namespace engine
