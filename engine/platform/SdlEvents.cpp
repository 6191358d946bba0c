/*
 * Turns one SDL event into at most one engine input event, keeping nothing between calls. The
 * event's type decides which fields are filled in; the others stay as value-initialised. Mouse and
 * finger positions are flipped on the way, from SDL's top-left origin to a bottom-left one.
 */
#include "engine/platform/SdlEvents.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {
namespace {

Key MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_F11: return Key::F11;
    default: break;
  }
  // SDL's letter and digit keycodes are their ASCII values, so the offset carries over: SDLK_c is
  // SDLK_a + 2 and gives Key::A + 2. Key must keep its letters, and its digits, consecutive.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  return Key::Unknown;
}

}  // namespace

std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& e, Vec2 windowSize, Vec2 screenSize) {
  // Window points to screen pixels, origin bottom left. A minimised window can report a size of 0; its
  // events then map as if it were one pixel.
  float ww = std::max(windowSize.x, 1.0f), wh = std::max(windowSize.y, 1.0f);
  // With a 640x360 window and a 1280x720 screen, the point (320, 90) becomes (640, 720 - 180) =
  // (640, 540).
  auto fromWindow = [&](float x, float y) { return Vec2{x * screenSize.x / ww, screenSize.y - y * screenSize.y / wh}; };
  InputEvent ie{};
  switch (e.type) {
    case SDL_KEYDOWN:
      if (e.key.repeat) return std::nullopt;
      ie.kind = InputEvent::Kind::KeyDown;
      ie.key = MapKey(e.key.keysym.sym);
      return ie;
    case SDL_KEYUP:
      ie.kind = InputEvent::Kind::KeyUp;
      ie.key = MapKey(e.key.keysym.sym);
      return ie;
    case SDL_MOUSEMOTION:
      // The finger events already report this touch; passing its mouse double on would count it
      // twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      ie.kind = InputEvent::Kind::MouseMove;
      ie.position = fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return ie;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      ie.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
      ie.position = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // Side buttons become 2 as well, like the middle one.
      ie.button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      return ie;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      ie.kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::TouchDown
                : e.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp
                                         : InputEvent::Kind::TouchMove;
      // SDL gives finger positions as fractions of the window, so its size plays no part here.
      ie.position = {e.tfinger.x * screenSize.x, screenSize.y - e.tfinger.y * screenSize.y};
      ie.fingerId = static_cast<int>(e.tfinger.fingerId);
      ie.pressure = e.tfinger.pressure;
      return ie;
    default: return std::nullopt;
  }
}

}  // namespace engine
