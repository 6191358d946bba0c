// The automatic player, the monkey and the stuck watch: what reaches the game through Input, what is
// logged, and that a seed repeats a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/platform/AutoPlayer.h"
#include "engine/platform/Monkey.h"
#include "engine/platform/StuckWatch.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Move = AutoPlayer::Move;
using Kind = Move::Kind;

namespace {

// Shared by the watcher and the test bodies, in frame order. It outlives a single test, so SetUp
// and the run helpers empty it before counting on its contents.
std::vector<std::string> gSeen;
int64_t gOrigin = 0;  // frames are written counted from here

// Writes down the pointer presses, releases and back keys the game sees.
struct PointerWatcher : Behaviour {
  // Coordinates are cut to whole pixels so that entries compare as plain text, such as "f1 down
  // 100,200". A press is written before a release of the same frame.
  void OnFrame() override {
    Vec2 p = Input::mousePosition();
    std::string at = std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    std::string f = "f" + std::to_string(Time::frameCount() - gOrigin) + " ";
    if (Input::GetMouseButtonDown(0)) gSeen.push_back(f + "down " + at);
    if (Input::GetMouseButtonUp(0)) gSeen.push_back(f + "up " + at);
    if (Input::GetKeyDown(Key::Escape)) gSeen.push_back(f + "back");
  }
};

// Objects sit where this map says; anything else is not on any camera.
std::map<std::string, Vec2> gPlaces;

// Stands in for a camera: the place depends on the object's name alone, and an empty result means
// the object has no place on the screen.
std::optional<Vec2> Locate(const SceneObject& o) {
  auto it = gPlaces.find(o.name);
  if (it == gPlaces.end()) return std::nullopt;
  return it->second;
}

// The values are given by position, so they must stay in the order of Move's fields.
Move TapOn(std::vector<std::string> targets, int weight = 1) {
  return {Kind::Tap, std::move(targets), {}, Key::Escape, 0, 0, weight};
}
// The same length is passed twice, which leaves the player no choice in how long it holds.
Move HoldOn(std::vector<std::string> targets, float seconds) {
  return {Kind::Hold, std::move(targets), {}, Key::Escape, seconds, seconds, 1};
}

// Both pause bounds are 0.1 s, or 6 frames at 60 a second, so the seed cannot change the timing
// unless a test widens them.
AutoPlayer::Screen ScreenOf(std::string name, std::vector<Move> moves, bool overlay = false) {
  AutoPlayer::Screen s;
  s.name = std::move(name);
  s.overlay = overlay;
  s.moves = std::move(moves);
  s.minPause = s.maxPause = 0.1f;
  return s;
}

class AutoplayTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gSeen.clear();
    gOrigin = 0;
    // Far has an object and a place, but x 9000 lies past the 640-pixel width. Gate has a place
    // but no object until a test creates one.
    gPlaces = {
        {"Accept", {100, 200}}, {"Gas", {600, 40}}, {"Brake", {40, 40}}, {"Far", {9000, 10}}, {"Gate", {320, 180}}};
    auto proto = SceneObject::CreatePrototype("Watcher");
    proto->AddComponent<PointerWatcher>();
    runtime->Adopt(std::move(proto), &runtime->ActiveScene());
    for (const char* name : {"Accept", "Gas", "Brake", "Far"}) SceneObject::Create(name);
  }
  // Works for both the player and the monkey, which need only BeforeFrame. It must run ahead of
  // Step, so that the input is seen in that very frame; a tap on the first round is then written
  // as f1.
  template <class Player>
  void Play(Player& player, int frames) {
    for (int i = 0; i < frames; ++i) {
      player.BeforeFrame();
      runtime->Step();
    }
  }
  std::string Scene() { return runtime->ActiveScene().Name(); }
};

}  // namespace

TEST_F(AutoplayTest, TapsTheNamedObjectWhereItShowsAndLogsEachMove) {
  AutoPlayer player({ScreenOf(Scene(), {TapOn({"Accept"})})}, 1, Locate);
  // Keeps periodic back presses out, so that the first two entries can only come from the tap.
  player.SetBackEvery(0);
  Play(player, 20);
  ASSERT_GE(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[0], "f1 down 100,200");
  EXPECT_EQ(gSeen[1], "f2 up 100,200");
  // The log counts y from the top of a 360-pixel screen: 360 - 200 gives the 160 expected below.
  EXPECT_TRUE(log.Contains("Autoplay: on " + Scene()));
  // Logged from the top left, as input scripts write positions.
  EXPECT_TRUE(log.Contains("Autoplay: " + Scene() + ": tap @Accept at 100,160"));
  // Twenty frames on the same screen still make one visit, as staying is not arriving again.
  EXPECT_EQ(player.Visits().at(Scene()), 1);
}

TEST_F(AutoplayTest, WhatIsNotOnTheScreenIsLoggedAndSkipped) {
  struct Case {
    const char* target;
    const char* logged;
  };
  const Case cases[] = {
      {"Missing", "no @Missing on the screen; skipped"},  // no such object
      {"Far", "no @Far on the screen; skipped"},          // beyond the screen's edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    gSeen.clear();
    log.Clear();
    AutoPlayer player({ScreenOf(Scene(), {TapOn({c.target})})}, 1, Locate);
    player.SetBackEvery(0);
    // Half a second leaves room for at least two tries with 0.1 s pauses between them.
    Play(player, 30);
    EXPECT_TRUE(gSeen.empty());
    // It goes on trying instead of stopping at the first miss.
    EXPECT_GE(log.Count(c.logged), 2u);
  }
}

TEST_F(AutoplayTest, AnOverlayShownWinsOverTheSceneUntilItCloses) {
  SceneObject& gate = SceneObject::Create("Gate");
  AutoPlayer player({ScreenOf("Gate", {TapOn({"Gate"})}, true), ScreenOf(Scene(), {TapOn({"Accept"})})}, 1, Locate);
  player.SetBackEvery(0);
  // Asked before a frame has run, so the answer must come from the scene as it stands, not from an
  // earlier BeforeFrame.
  EXPECT_EQ(player.CurrentScreen(), "Gate");
  Play(player, 10);
  ASSERT_FALSE(gSeen.empty());
  EXPECT_EQ(gSeen.front(), "f1 down 320,180");
  // Hiding is enough to close the overlay; the object still exists.
  gate.SetActive(false);
  gSeen.clear();
  Play(player, 20);
  ASSERT_FALSE(gSeen.empty());
  // Only the position is compared, since the frame depends on how much of the pause was left when
  // the overlay closed.
  EXPECT_NE(gSeen.front().find("down 100,200"), std::string::npos);
  EXPECT_TRUE(log.Contains("Autoplay: on Gate"));
  EXPECT_TRUE(log.Contains("Autoplay: on " + Scene()));
}

TEST_F(AutoplayTest, AScreenTheTableDoesNotKnowIsLeftWithTheBackKey) {
  AutoPlayer player({ScreenOf("Elsewhere", {TapOn({"Accept"})})}, 1, Locate);
  Play(player, 5);
  // The whole list is compared, so a second back press within the 5 frames would fail the test
  // too.
  EXPECT_EQ(gSeen, std::vector<std::string>{"f1 back"});
  EXPECT_TRUE(log.Contains("Autoplay: nothing to do on " + Scene() + ": key Escape"));
  EXPECT_EQ(player.BackPresses(), 1);
}

TEST_F(AutoplayTest, TheSameSeedMakesTheSameMoves) {
  auto run = [this](uint64_t seed) {
    gSeen.clear();
    // The frame count runs on between runs, so without a new origin two equal runs would differ in
    // their frame numbers.
    gOrigin = Time::frameCount();
    // Three targets, two kinds of move weighted 3 to 1 and a wide pause range give the seed plenty
    // to decide.
    AutoPlayer::Screen s = ScreenOf(Scene(), {TapOn({"Accept", "Gas", "Brake"}, 3), HoldOn({"Gas"}, 0.2f)});
    s.minPause = 0.05f;
    s.maxPause = 0.6f;
    AutoPlayer player({s}, seed, Locate);
    player.SetBackEvery(3);
    Play(player, 600);
    return gSeen;
  };
  std::vector<std::string> first = run(7);
  // Guards the comparisons below: two nearly empty runs would be equal whatever the seed did.
  EXPECT_GT(first.size(), 20u);
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
}

TEST_F(AutoplayTest, ACarThatStopsGettingOnBacksUpAndTriesAgain) {
  SceneObject& car = SceneObject::Create("Car");
  car.tag = "Car";
  AutoPlayer::Screen s = ScreenOf(Scene(), {HoldOn({"Gas"}, 0.5f)});
  s.progressTag = "Car";
  s.stuckSeconds = 2;
  s.unstuck = {HoldOn({"Brake"}, 1.0f)};
  AutoPlayer player({s}, 1, Locate);
  player.SetBackEvery(0);

  // Moving right: never stuck.
  for (int i = 0; i < 300; ++i) {
    // 0.05 a frame is 3 units a second. The 300 frames last 5 s, well over the 2 s limit, so only
    // the movement keeps the car from counting as stuck.
    car.GetTransform().SetPosition({i * 0.05f, 0, 0});
    player.BeforeFrame();
    runtime->Step();
  }
  EXPECT_FALSE(log.Contains("getting unstuck"));
  // Standing still: after the limit the brake is held, and then the gas again.
  gSeen.clear();
  // 230 frames are about 3.8 s: 2 s until the limit, 1 s of brake, and the rest for the gas. A
  // second limit would need 4 s, hence exactly one message.
  Play(player, 230);
  EXPECT_EQ(log.Count("no progress for 2 s past x 14; getting unstuck"), 1u);
  auto brake = std::find_if(gSeen.begin(), gSeen.end(),
                            [](const std::string& s) { return s.find("down 40,40") != std::string::npos; });
  ASSERT_NE(brake, gSeen.end());
  // The search starts at the brake, because gas presses from before it would otherwise satisfy the
  // check.
  EXPECT_TRUE(
      std::any_of(brake, gSeen.end(), [](const std::string& s) { return s.find("down 600,40") != std::string::npos; }));
}

TEST_F(AutoplayTest, TheMonkeyStaysOnTheScreenRepeatsWithItsSeedAndUsesEveryGesture) {
  auto run = [this](uint64_t seed) {
    gSeen.clear();
    gOrigin = Time::frameCount();
    Monkey monkey(seed);
    Play(monkey, 3000);
    return gSeen;
  };
  std::vector<std::string> first = run(3);
  EXPECT_EQ(run(3), first);
  EXPECT_NE(run(4), first);
  int backs = 0, downs = 0, held = 0;
  int lastDown = 0;
  for (const std::string& s : first) {
    // Skips the leading f; stoi stops at the space, so "f12 down 100,200" gives 12.
    int frame = std::stoi(s.substr(1));
    if (s.find("back") != std::string::npos) ++backs;
    size_t at = s.find("down ");
    // The trailing space is part of the search text. Back entries match neither word and are left
    // out of the position checks.
    if (at == std::string::npos) at = s.find("up ");
    if (at == std::string::npos) continue;
    // Takes what follows the space after the verb, "100,200" in the example, which is then split
    // at the comma.
    std::string where = s.substr(s.find(' ', at) + 1);
    int x = std::stoi(where), y = std::stoi(where.substr(where.find(',') + 1));
    EXPECT_TRUE(x >= 0 && x < 640 && y >= 0 && y < 360) << s;
    if (s.find("down ") != std::string::npos) {
      ++downs;
      lastDown = frame;
    } else if (frame - lastDown >= 48) {
      ++held;  // a long press: 0.8 s or more
    }
  }
  EXPECT_GT(downs, 50);
  EXPECT_GT(backs, 0);
  EXPECT_GT(held, 0);
}

TEST(StuckWatchTest, OnlyALongStretchWithoutAnyChangeIsStuck) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint64_t, double>> seen;  // signature at a time
    bool stuck;
  };
  // The limit itself counts: 180 - 0 is stuck, while 179.5 is not. In the third case the count
  // starts at 100, so 279 makes 179. In the last it starts again at 180, so 300 makes only 120,
  // even though signature 1 was seen before.
  const Case cases[] = {
      {"unchanged past the limit", {{1, 0}, {1, 100}, {1, 180}}, true},
      {"unchanged just short of it", {{1, 0}, {1, 179.5}}, false},
      {"a change restarts the count", {{1, 0}, {2, 100}, {2, 250}, {2, 279}}, false},
      {"a change back counts as a change", {{1, 0}, {2, 90}, {1, 180}, {1, 300}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture for each case, so that a failure logged by an earlier one cannot be found
    // here.
    LogCapture log;
    StuckWatch watch(180, 20, "", nullptr);
    for (auto [signature, at] : c.seen) watch.Observe(signature, at);
    EXPECT_EQ(watch.Stuck(), c.stuck);
    EXPECT_EQ(log.Contains("Autoplay: FAILED: stuck"), c.stuck);
  }
}

TEST_F(AutoplayTest, TheStuckWatchSeesObjectsShownAndHiddenAndKeepsTheLastScreenshots) {
  std::vector<std::string> taken;
  // Only the file names are collected, which shows what was asked for without writing images.
  StuckWatch watch(3, 1, "shots", [&](const std::string& f) { taken.push_back(f); });
  SceneObject& popup = SceneObject::Create("Popup");
  uint64_t before = StuckWatch::Signature();
  popup.SetActive(false);
  EXPECT_NE(StuckWatch::Signature(), before);
  popup.SetActive(true);
  // Showing the popup again brings back the old value, so the signature reflects the present state
  // and not the number of changes.
  EXPECT_EQ(StuckWatch::Signature(), before);

  for (int i = 0; i < 170; ++i) {  // under 3 s, with the popup blinking every second
    if (i % 60 == 0) popup.SetActive(!popup.ActiveSelf());
    watch.BeforeFrame(Time::unscaledTime());
    runtime->Step();
  }
  EXPECT_FALSE(watch.Stuck());
  // The popup last changed at round 120, so 3 s are up about 130 rounds into this loop; 240 is
  // only a bound in case the watch stays silent.
  for (int i = 0; i < 240 && !watch.Stuck(); ++i) {
    watch.BeforeFrame(Time::unscaledTime());
    runtime->Step();
  }
  EXPECT_TRUE(watch.Stuck());
  // The list is limited to the kept number and must end with the newest picture.
  EXPECT_EQ(watch.LastScreenshots().size(), static_cast<size_t>(StuckWatch::KEPT_SCREENSHOTS));
  EXPECT_EQ(taken.front(), "shots/last-1.png");
  EXPECT_EQ(watch.LastScreenshots().back(), taken.back());
}
