/*
 * Turns queued device events into the state the game reads during a frame. Push only collects;
 * BeginFrame clears last frame's down and up flags, applies the queue in order and then advances
 * the smoothed axis. Held flags, touches and the mouse position carry over between frames, while
 * down and up last for one. All state is static, so the whole program shares it and Reset is
 * needed to start afresh.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cctype>

namespace engine {

// Ignores case and returns Unknown for a name it does not have.
Key KeyFromName(const std::string& raw) {
  std::string n;
  for (char c : raw) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::pair<const char*, Key> named[] = {
      {"escape", Key::Escape}, {"esc", Key::Escape}, {"back", Key::Escape}, {"space", Key::Space},
      {"return", Key::Return}, {"enter", Key::Return}, {"backspace", Key::Backspace}, {"tab", Key::Tab},
      {"left", Key::Left},     {"right", Key::Right},  {"up", Key::Up},       {"down", Key::Down},
      {"f11", Key::F11}};
  for (auto& [name, key] : named)
    if (n == name) return key;
  // Relies on the letters being consecutive in Key: "d" gives A + 3, which is D.
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (n[0] - '0'));
  return Key::Unknown;
}

float Input::GetAxisRaw(const std::string& name) {
  if (name != "Horizontal" && name != "Vertical") return 0;
  bool h = name == "Horizontal";
  float v = 0;
  // An arrow and its letter count once together, and opposite directions held at once cancel to 0.
  if (GetKey(h ? Key::Right : Key::Up) || GetKey(h ? Key::D : Key::W)) v += 1;
  if (GetKey(h ? Key::Left : Key::Down) || GetKey(h ? Key::A : Key::S)) v -= 1;
  return v;
}

float Input::GetAxis(const std::string& name) {
  if (name == "Horizontal") return _horizontal;
  return GetAxisRaw(name);
}

namespace {

bool Ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

bool Input::GetPointer() {
  // While a touch is listed the mouse is ignored, even in the frame where that touch ends.
  if (!_touches.empty()) return !Ended(_touches.front().phase);
  return GetMouseButton(0);
}

bool Input::GetPointerDown() {
  if (!_touches.empty()) return _touches.front().phase == TouchPhase::Began;
  return GetMouseButtonDown(0);
}

bool Input::GetPointerUp() {
  if (!_touches.empty()) return Ended(_touches.front().phase);
  return GetMouseButtonUp(0);
}

Vec2 Input::pointerPosition() { return _touches.empty() ? _mousePosition : _touches.front().position; }

void Input::Push(const InputEvent& e) { _queue.push_back(e); }

void Input::BeginFrame(float dt) {
  _down.fill(false);
  _up.fill(false);
  _mouseDown.fill(false);
  _mouseUp.fill(false);
  // Touches that ended last frame go away; the rest become stationary until they move.
  std::erase_if(_touches, [](const Touch& t) { return Ended(t.phase); });
  for (auto& t : _touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // A finger that went down this frame keeps its later events for the next frame, so a touch that
  // begins and ends between two frames is still seen as Began before it is seen as Ended.
  std::vector<InputEvent> later;
  // Once one event of a finger is put off, its later ones must wait too, or they would be applied
  // out of order.
  auto deferred = [&](const InputEvent& e) {
    for (const InputEvent& l : later)
      if (l.fingerId == e.fingerId) return true;
    return false;
  };
  for (const InputEvent& e : _queue) {
    bool touch = e.kind == InputEvent::Kind::TouchDown || e.kind == InputEvent::Kind::TouchMove ||
                 e.kind == InputEvent::Kind::TouchUp;
    if (touch && deferred(e)) {
      later.push_back(e);
      continue;
    }
    switch (e.kind) {
      case InputEvent::Kind::KeyDown:
        // A repeated KeyDown for a held key is not a new press; a press and release in one batch
        // set both flags, though the key ends up not held.
        if (!_held[Index(e.key)]) _down[Index(e.key)] = true;
        _held[Index(e.key)] = true;
        break;
      case InputEvent::Kind::KeyUp:
        if (_held[Index(e.key)]) _up[Index(e.key)] = true;
        _held[Index(e.key)] = false;
        break;
      case InputEvent::Kind::MouseMove:
        _mousePosition = e.position;
        break;
      case InputEvent::Kind::MouseDown:
        _mousePosition = e.position;
        if (e.button >= 0 && e.button < 3) {
          _mouseDown[e.button] = !_mouseHeld[e.button];
          _mouseHeld[e.button] = true;
        }
        break;
      case InputEvent::Kind::MouseUp:
        _mousePosition = e.position;
        if (e.button >= 0 && e.button < 3) {
          _mouseUp[e.button] = _mouseHeld[e.button];
          _mouseHeld[e.button] = false;
        }
        break;
      case InputEvent::Kind::TouchDown: {
        Touch t;
        t.fingerId = e.fingerId;
        t.position = e.position;
        t.pressure = e.pressure;
        t.phase = TouchPhase::Began;
        // Keeps one entry per finger, so the search by fingerId below finds a single touch.
        std::erase_if(_touches, [&](const Touch& o) { return o.fingerId == e.fingerId; });
        _touches.push_back(t);
        break;
      }
      case InputEvent::Kind::TouchMove:
      case InputEvent::Kind::TouchUp:
        for (auto& t : _touches) {
          if (t.fingerId != e.fingerId) continue;
          if (e.kind == InputEvent::Kind::TouchUp && t.phase == TouchPhase::Began) {
            // A tap queued whole shows Began now and Ended in the next frame.
            later.push_back(e);
            break;
          }
          // Added up, since several moves may arrive in one frame: going from 10 to 14 to 20
          // pixels gives a delta of 10.
          t.deltaPosition += e.position - t.position;
          t.position = e.position;
          t.pressure = e.pressure;
          if (e.kind == InputEvent::Kind::TouchUp) {
            t.phase = TouchPhase::Ended;
          } else if (t.phase != TouchPhase::Began) {
            t.phase = TouchPhase::Moved;
          }
        }
        break;
    }
  }
  // Events put off go ahead of those pushed later; the applied ones are dropped.
  _queue = std::move(later);
  // Keyboard axis: rises and falls towards the held direction at 3 units a second, snapping through 0.
  float target = GetAxisRaw("Horizontal");
  // From 0.8 with Left newly held, the axis restarts at 0 instead of first sinking through the
  // positive range.
  if (target != 0 && (_horizontal * target) < 0) _horizontal = 0;
  // With dt 0.1 a step is at most 0.3, so holding Right from rest gives 0.3, 0.6, 0.9 and then 1.
  _horizontal = std::clamp(_horizontal + std::clamp(target - _horizontal, -3.0f * dt, 3.0f * dt), -1.0f, 1.0f);
  if (target == 0 && std::fabs(_horizontal) < 1e-4f) _horizontal = 0;
}

void Input::Reset() {
  _held.fill(false);
  _down.fill(false);
  _up.fill(false);
  _mouseHeld.fill(false);
  _mouseDown.fill(false);
  _mouseUp.fill(false);
  _mousePosition = {};
  _touches.clear();
  _queue.clear();
  _horizontal = 0;
}

}  // namespace engine
