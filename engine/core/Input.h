// Keys, the primary pointer and touches, as seen by the game this frame.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key {
  Unknown, Escape, Space, Return, Backspace, Tab, Left, Right, Up, Down, F11,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Count
};
Key KeyFromName(const std::string& name);  // "Escape", "Space", "Left", "R", "1" ...

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // screen pixels, origin bottom left
  Vec2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
  float pressure = 1.0f;
  float maximumPossiblePressure = 1.0f;
};

// Raw device events of one frame, filled by the platform or by tests and scripts.
struct InputEvent {
  enum class Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, TouchDown, TouchMove, TouchUp };
  Kind kind;
  Key key = Key::Unknown;
  Vec2 position;  // screen pixels, origin bottom left
  int button = 0;
  int fingerId = 0;
  float pressure = 1.0f;
};

class Input {
 public:
  static bool GetKey(Key k) { return _held[Index(k)]; }
  static bool GetKeyDown(Key k) { return _down[Index(k)]; }
  static bool GetKeyUp(Key k) { return _up[Index(k)]; }
  // "Horizontal": left/right arrows (and A/D), rising and falling gradually between -1 and 1.
  static float GetAxis(const std::string& name);
  static float GetAxisRaw(const std::string& name);

  static Vec2 mousePosition() { return _mousePosition; }
  static bool GetMouseButton(int b) { return b >= 0 && b < 3 && _mouseHeld[b]; }
  static bool GetMouseButtonDown(int b) { return b >= 0 && b < 3 && _mouseDown[b]; }
  static bool GetMouseButtonUp(int b) { return b >= 0 && b < 3 && _mouseUp[b]; }

  static int touchCount() { return static_cast<int>(_touches.size()); }
  static const Touch& GetTouch(int i) { return _touches.at(i); }
  static const std::vector<Touch>& touches() { return _touches; }

  // The primary pointer: the first touch while a finger is on the screen, else the mouse's left button.
  // Held is true while it is down; a touch that ended this frame counts as released, not held.
  static bool GetPointer();
  static bool GetPointerDown();
  static bool GetPointerUp();
  // Screen pixels, origin bottom left: the first touch's position, else the mouse's.
  static Vec2 pointerPosition();

  // Queues a device event for the next frame (platform, tests, input scripts).
  static void Push(const InputEvent& e);
  // Applies the queued events: called once per frame by the runtime before pointer dispatch.
  static void BeginFrame(float unscaledDelta);
  static void Reset();

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  static constexpr size_t N = static_cast<size_t>(Key::Count);
  static inline std::array<bool, N> _held{}, _down{}, _up{};
  static inline std::array<bool, 3> _mouseHeld{}, _mouseDown{}, _mouseUp{};
  static inline Vec2 _mousePosition{};
  static inline std::vector<Touch> _touches;
  static inline std::vector<InputEvent> _queue;
  static inline float _horizontal = 0;
};

}  // namespace engine
