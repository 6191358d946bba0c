// Where the car shows on the screen in the shipped course "Level": the whole car (body and wheels) is
// never under a pedal or the back button, on a 16:9 screen, a 4:3 one and a phone's with a notch, while
// it drives and while it stands (the standing start, after each lift, after each mini-game). The drive
// is played as a child plays it: the gas held on the arrow key, the mini-games ended by tapping their
// buttons.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenLocation.h"
#include "game/core/GameManager.h"
#include "game/driving/Car.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

struct Shape {
  const char* name;
  int width, height;
  int notch;  // pixels at the top outside the safe area
};
const Shape SHAPES[] = {{"16:9", 640, 360, 0}, {"4:3", 480, 360, 0}, {"16:9 with a notch", 640, 360, 40}};

// Screen pixels, origin bottom left.
struct Box {
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

class FramingTest : public ShippedCourseTest {
 protected:
  void SetUp() override {
    ShippedCourseTest::SetUp();
    engine::Random::Seed(1);
  }

  void SetShape(const Shape& s) {
    engine::Platform& platform = runtime->GetPlatform();
    platform.SetScreenSize(s.width, s.height);
    platform.SetSafeArea({0, 0, static_cast<float>(s.width), static_cast<float>(s.height - s.notch)});
  }

  // Every picture of the car (its body, its wheels and whatever the garage put on it), as drawn.
  static std::optional<Box> CarOnScreen(const game::Car& car) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    std::optional<Box> box;
    for (engine::SpriteRenderer* r : car.Owner().GetComponentsInChildren<engine::SpriteRenderer>()) {
      if (!r->IsEnabled() || !r->Owner().ActiveInHierarchy()) continue;
      engine::Bounds b = r->GetBounds();
      engine::Vec3 lo = camera->WorldToScreenPoint(b.min()), hi = camera->WorldToScreenPoint(b.max());
      Box s{lo.x, lo.y, hi.x, hi.y};
      box =
          box ? Box{std::min(box->x0, s.x0), std::min(box->y0, s.y0), std::max(box->x1, s.x1), std::max(box->y1, s.y1)}
              : s;
    }
    return box;
  }

  // The touch areas of the pedals and of the back button, where they are shown.
  static std::vector<std::pair<std::string, Box>> Controls() {
    engine::Canvas::ForceUpdateCanvases();
    std::vector<std::pair<std::string, Box>> out;
    for (const char* name : {"GasPedal", "BrakePedal", "BackButton"}) {
      engine::SceneObject* o = engine::Runtime::FindByName(name);
      auto* rect = o && o->ActiveInHierarchy() ? dynamic_cast<engine::RectTransform*>(&o->GetTransform()) : nullptr;
      engine::Canvas* canvas = rect ? engine::Canvas::RootOf(*o) : nullptr;
      if (!canvas) continue;
      auto c = rect->WorldCorners();
      engine::Vec2 a = canvas->WorldToScreen(c[0]), z = canvas->WorldToScreen(c[2]);
      out.emplace_back(name, Box{std::min(a.x, z.x), std::min(a.y, z.y), std::max(a.x, z.x), std::max(a.y, z.y)});
    }
    return out;
  }

  // Fails the test, once per moment and screen, where the car shows under a control.
  void ExpectClear(const game::Car& car, const std::string& moment, const Shape& shape) {
    std::optional<Box> carBox = CarOnScreen(car);
    ASSERT_TRUE(carBox) << moment;
    auto controls = Controls();
    EXPECT_EQ(controls.size(), 3u) << moment << ": the pedals and the back button are shown";
    for (const auto& [name, box] : controls) {
      if (!carBox->Overlaps(box)) continue;
      std::string key = moment + " " + shape.name + " " + name;
      if (std::find(_reported.begin(), _reported.end(), key) != _reported.end()) continue;
      _reported.push_back(key);
      ADD_FAILURE() << moment << " on " << shape.name << ": the car " << *carBox << " is under the " << name << " "
                    << box;
    }
  }
  // The same moment on every screen shape, then back to the one driven on.
  void ExpectClearOnEveryShape(const game::Car& car, const std::string& moment, const Shape& driven) {
    for (const Shape& s : SHAPES) {
      SetShape(s);
      runtime->Step();
      ExpectClear(car, moment, s);
    }
    SetShape(driven);
  }

  void Tap(const char* name) {
    engine::SceneObject* o = engine::Runtime::FindByName(name);
    ASSERT_TRUE(o) << name;
    std::optional<engine::Vec2> at = engine::ScreenLocation::Of(*o);
    ASSERT_TRUE(at) << name;
    engine::Input::Push({engine::InputEvent::Kind::MouseDown, engine::Key::Unknown, *at, 0, 0, 1});
    runtime->Step();
    engine::Input::Push({engine::InputEvent::Kind::MouseUp, engine::Key::Unknown, *at, 0, 0, 1});
    runtime->Step();
  }

 private:
  std::vector<std::string> _reported;
};

TEST_F(FramingTest, TheWholeCarStaysClearOfThePedalsAndTheBackButtonOnEveryScreen) {
  engine::Ref<game::Car> car = CarryIn("driving/cars/RedCar.json");
  ASSERT_TRUE(car);
  ASSERT_TRUE(LoadLevel());
  // Reached through the menus the level shows the back button; opened on its own it does not.
  game::GameManager* gm = game::GameManager::Instance();
  ASSERT_TRUE(gm && gm->backButton);
  gm->backButton->SetActive(true);
  Frames(60);
  ExpectClearOnEveryShape(*car, "the standing start", SHAPES[0]);

  engine::Ref<game::MiniGameScript> started;
  int token = game::MiniGameScript::OnMiniGameStarted.Add([&](game::MiniGameScript* m) { started = m; });
  int lifts = 0, miniGames = 0;
  game::GameState last = game::LevelManager::GameState();
  Key(engine::Key::Right, true);
  for (int frame = 0; frame < 240 * 60 && last != game::GameState::GAMEOVER; ++frame) {
    // The screen changes shape every two seconds of the drive.
    const Shape& shape = SHAPES[(frame / 120) % 3];
    SetShape(shape);
    runtime->Step();
    if (started) {
      // Three seconds after it shows, as a quick child does, the mini-game is ended by its own button.
      Key(engine::Key::Right, false);
      Frames(3 * 60);
      bool tap = started->Owner().name.find("Tap") != std::string::npos;
      Tap(tap ? "PlayButton" : "ConfirmButton");
      started = nullptr;
      ASSERT_TRUE(LoadsUntil([] { return game::LevelManager::GameState() == game::GameState::CARDRIVE; }));
      ++miniGames;
      ExpectClearOnEveryShape(*car, "after mini-game " + std::to_string(miniGames), shape);
      Frames(60);  // the camera zooms back out around the standing car
      ExpectClearOnEveryShape(*car, "standing after mini-game " + std::to_string(miniGames), shape);
      Key(engine::Key::Right, true);
    }
    game::GameState now = game::LevelManager::GameState();
    if (now == game::GameState::CARDRIVE && last == game::GameState::LIFT) {
      ++lifts;
      ExpectClearOnEveryShape(*car, "after lift " + std::to_string(lifts), shape);
    }
    if (now == game::GameState::CARDRIVE && (last == game::GameState::LIFT || last == game::GameState::ROLLERCOASTER))
      PressGasAgain();
    if (now == game::GameState::CARDRIVE || now == game::GameState::LIFT || now == game::GameState::ROLLERCOASTER)
      ExpectClear(*car, std::string("driving in ") + game::GameStateName(now), shape);
    last = now;
  }
  game::MiniGameScript::OnMiniGameStarted.Remove(token);
  Key(engine::Key::Right, false);
  EXPECT_EQ(last, game::GameState::GAMEOVER);
  EXPECT_EQ(miniGames, 2);
  EXPECT_EQ(lifts, 2);
  // The quick ends left the camera at the course's own size.
  EXPECT_EQ(engine::Camera::Main()->orthographicSize, 7);
}

}  // namespace
}  // namespace driving_test
