// SDL's device events as the engine's input events, as the desktop window and the browser page read
// them: keys without repeats, the mouse but not the mouse SDL makes up from touches, fingers, and
// window points scaled to screen pixels with the origin at the bottom left.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/SdlEvents.h"

using namespace engine;
using Kind = InputEvent::Kind;

namespace {

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}

SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.fingerId = id;
  e.tfinger.pressure = 0.5f;
  return e;
}

TEST(SdlEvents, KeysMapToTheEngineKeysAndRepeatsAreDropped) {
  struct Case {
    SDL_Event event;
    std::optional<Kind> kind;
    engine::Key key;
  } cases[] = {
      {Key(SDL_KEYDOWN, SDLK_ESCAPE), Kind::KeyDown, engine::Key::Escape},
      {Key(SDL_KEYDOWN, SDLK_AC_BACK), Kind::KeyDown, engine::Key::Escape},  // a phone's back key
      {Key(SDL_KEYUP, SDLK_RIGHT), Kind::KeyUp, engine::Key::Right},
      {Key(SDL_KEYDOWN, SDLK_d), Kind::KeyDown, engine::Key::D},
      {Key(SDL_KEYDOWN, SDLK_7), Kind::KeyDown, engine::Key::Alpha7},
      {Key(SDL_KEYDOWN, SDLK_F1), Kind::KeyDown, engine::Key::Unknown},
      {Key(SDL_KEYDOWN, SDLK_SPACE, 1), std::nullopt, engine::Key::Unknown},  // held down: no second press
  };
  for (const Case& c : cases) {
    auto ie = TranslateSdlEvent(c.event, {1280, 720}, {1280, 720});
    ASSERT_EQ(ie.has_value(), c.kind.has_value()) << "key " << c.event.key.keysym.sym;
    if (!ie) continue;
    EXPECT_EQ(ie->kind, *c.kind);
    EXPECT_EQ(ie->key, c.key);
  }
}

TEST(SdlEvents, MousePointsScaleFromTheWindowToScreenPixelsFromTheBottomLeft) {
  // A window shown at half the size of the frames it presents (a high-density screen, a scaled canvas).
  auto down = TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, 100, 50), {640, 360}, {1280, 720});
  ASSERT_TRUE(down);
  EXPECT_EQ(down->kind, Kind::MouseDown);
  EXPECT_EQ(down->position, Vec2(200, 620));
  EXPECT_EQ(down->button, 0);
  auto right = TranslateSdlEvent(Button(SDL_MOUSEBUTTONUP, 0, 0, SDL_BUTTON_RIGHT), {640, 360}, {1280, 720});
  ASSERT_TRUE(right);
  EXPECT_EQ(right->kind, Kind::MouseUp);
  EXPECT_EQ(right->button, 1);
  // A minimised window reports no size; its points map as if it were one pixel, never by a division by 0.
  auto tiny = TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, 1, 1), {0, 0}, {1280, 720});
  ASSERT_TRUE(tiny);
  EXPECT_EQ(tiny->position, Vec2(1280, 0));
}

TEST(SdlEvents, FingersAreTouchesAndTheMouseMadeUpFromThemIsDropped) {
  EXPECT_FALSE(TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), {1280, 720},
                                 {1280, 720}));
  // Two fingers at once: each keeps its own id, at its place on the screen.
  auto first = TranslateSdlEvent(Finger(SDL_FINGERDOWN, 0.25f, 0.5f, 3), {640, 360}, {1280, 720});
  auto second = TranslateSdlEvent(Finger(SDL_FINGERMOTION, 0.75f, 1.0f, 4), {640, 360}, {1280, 720});
  auto up = TranslateSdlEvent(Finger(SDL_FINGERUP, 0.25f, 0.5f, 3), {640, 360}, {1280, 720});
  ASSERT_TRUE(first && second && up);
  EXPECT_EQ(first->kind, Kind::TouchDown);
  EXPECT_EQ(first->fingerId, 3);
  EXPECT_EQ(first->position, Vec2(320, 360));
  EXPECT_FLOAT_EQ(first->pressure, 0.5f);
  EXPECT_EQ(second->kind, Kind::TouchMove);
  EXPECT_EQ(second->fingerId, 4);
  EXPECT_EQ(second->position, Vec2(960, 0));
  EXPECT_EQ(up->kind, Kind::TouchUp);
}

TEST(SdlEvents, OtherEventsAreNotInput) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  EXPECT_FALSE(TranslateSdlEvent(e, {1280, 720}, {1280, 720}));
}

}  // namespace
