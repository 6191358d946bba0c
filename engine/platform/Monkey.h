// A toddler at the screen instead of a player: uniformly random taps, drags, long presses and back
// presses anywhere, pushed into Input like an input script's. It finds the dead ends a scripted
// player never enters. With the same seed and the same frames it does the same things.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

class Monkey {
 public:
  explicit Monkey(uint64_t seed);
  // Pushes the input of the frame about to run; call once before each Runtime::Step.
  void BeforeFrame();
  int Gestures() const { return _gestures; }
  int BackPresses() const { return _backPresses; }

 private:
  struct Timed {
    int64_t frame;
    InputEvent event;
  };
  Vec2 Anywhere();
  float Between(float a, float b);
  // Pushes the queued events due by this frame.
  void Flush(int64_t frame);
  void Push(InputEvent::Kind kind, Vec2 at, int64_t frame);
  void Start(int64_t frame);

  std::mt19937_64 _random;
  std::vector<Timed> _queued;
  int64_t _next = 0;
  int _gestures = 0;
  int _backPresses = 0;
};

}  // namespace engine
