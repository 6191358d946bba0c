/*
 * Plays the game by turning a table of weighted moves into timed pointer and key events. Once per
 * frame BeforeFrame pushes the queued events that are due; when the queue is empty and _nextMove
 * has come, Decide looks up the screen and Play chooses what to do there. PlayMove finds its
 * targets at that moment and queues the whole gesture ahead, so a target that moves afterwards is
 * not followed. Random choices share one generator, so adding or reordering a draw changes the
 * later moves of the same seed.
 */
#include "engine/platform/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

// Decisions are counted in frames of the game's 60 frames a second, so a seeded run repeats headless.
constexpr double FRAMES_PER_SECOND = 60.0;
constexpr int STROKE_STEPS = 6;
constexpr float STROKE_REACH = 90.0f;  // pixels a painting stroke wanders from its start
constexpr float DRAG_SECONDS = 0.6f;
// Progress shorter than this (world units) does not count as moving on.
constexpr float PROGRESS_STEP = 0.5f;

// Positions are logged as the input scripts write them: from the top left.
std::string At(Vec2 p) {
  float height = Runtime::Exists() ? Runtime::Get().GetPlatform().ScreenSize().y : 0.0f;
  // The y axis is flipped here: on a screen 720 pixels high, y 700 is logged as 20.
  return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
         std::to_string(static_cast<int>(std::lround(height - p.y)));
}

bool OnScreen(Vec2 p) {
  Vec2 s = Runtime::Get().GetPlatform().ScreenSize();
  return p.x >= 0 && p.y >= 0 && p.x < s.x && p.y < s.y;
}

}  // namespace

AutoPlayer::AutoPlayer(Table table, uint64_t seed, Locator locate)
    : _table(std::move(table)), _random(seed), _locate(std::move(locate)) {}

const AutoPlayer::Screen* AutoPlayer::Find(const std::string& name) const {
  for (const Screen& s : _table)
    if (s.name == name) return &s;
  return nullptr;
}

// Overlays are tried in table order, so when two are shown the earlier entry wins.
std::string AutoPlayer::CurrentScreen() const {
  if (!Runtime::Exists()) return {};
  for (const Screen& s : _table)
    if (s.overlay && InputScript::FindObject(s.name)) return s.name;
  return Runtime::Get().ActiveScene().Name();
}

// An empty or reversed range gives a and takes nothing from the generator.
float AutoPlayer::Between(float a, float b) {
  if (b <= a) return a;
  return std::uniform_real_distribution<float>(a, b)(_random);
}

// Rounds to the nearest frame but never below one, so a length of zero still moves time on.
int64_t AutoPlayer::Frames(float seconds) const {
  return std::max<int64_t>(1, std::llround(seconds * FRAMES_PER_SECOND));
}

// Due events go out in the order they were queued, and the rest keep theirs, so a press stays
// ahead of its release.
void AutoPlayer::Flush(int64_t frame) {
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

void AutoPlayer::BeforeFrame() {
  if (!Runtime::Exists()) return;
  int64_t frame = Time::frameCount() + 1;
  Flush(frame);
  // The queue is checked as well as the time, so a new move cannot start between the press and the
  // release of the last one.
  if (!_queued.empty() || frame < _nextMove) return;
  Decide(frame);
  Flush(frame);  // a move's first event belongs to this frame
}

void AutoPlayer::Decide(int64_t frame) {
  std::string name = CurrentScreen();
  if (name != _lastScreen) {
    Log::Write("Autoplay: on ", name.empty() ? "(no scene)" : name);
    ++_visits[name];
    _lastScreen = name;
    // The best x belongs to the screen just left; kept, it could make the new screen look stuck
    // from the start.
    _progressKnown = false;
  }
  const Screen* screen = Find(name);
  if (!screen) {
    // A screen the table does not know: the back key is the way out a child would find.
    PressBack("nothing to do on " + name, frame);
    // PressBack does not touch _nextMove, so the wait is set here: 120 frames for the key to take
    // effect before another decision.
    _nextMove = frame + Frames(2.0f);
    return;
  }
  Play(*screen, frame);
}

void AutoPlayer::Play(const Screen& screen, int64_t frame) {
  _nextMove = frame + Frames(Between(screen.minPause, screen.maxPause));
  double since = _lastDecision < 0 ? 0.0 : static_cast<double>(frame - _lastDecision) / FRAMES_PER_SECOND;
  _lastDecision = frame;
  // The chance grows with the time since the last decision, so quick moves do not make back
  // presses more frequent: 3 s at a mean of 300 s gives about 1%. The first decision has no time
  // behind it and gets 0. Time spent on screens outside the table counts at the next call, since
  // only Play sets _lastDecision.
  double backChance = _backEvery > 0 ? 1.0 - std::exp(-since / _backEvery) : 0.0;
  if (std::uniform_real_distribution<double>(0, 1)(_random) < backChance) {
    PressBack("back at a random moment", frame);
    return;
  }
  if (Stuck(screen, frame)) {
    Log::Write("Autoplay: ", screen.name, ": no progress for ", screen.stuckSeconds, " s past x ",
               static_cast<int>(std::floor(_bestX)), "; getting unstuck");
    // All the unstuck moves are queued now, one behind the other. With a pause of 30 frames at
    // frame 100, a hold of 60 frames moves _nextMove from 130 to 161, and the next move starts
    // there.
    int64_t at = frame;
    for (const Move& m : screen.unstuck) {
      PlayMove(screen.name, m, at);
      at = std::max(at, _nextMove);
    }
    return;
  }
  if (screen.moves.empty()) return;
  int total = 0;
  for (const Move& m : screen.moves) total += std::max(0, m.weight);
  // With no positive weight the range of the draw below would be invalid.
  if (total <= 0) return;
  int draw = std::uniform_int_distribution<int>(0, total - 1)(_random);
  for (const Move& m : screen.moves) {
    // With weights 3 and 1 the draw is 0 to 3: 0, 1 and 2 fall below zero at the first move, 3
    // only at the second. A weight of zero or less is never chosen.
    draw -= std::max(0, m.weight);
    if (draw < 0) {
      PlayMove(screen.name, m, frame);
      return;
    }
  }
}

bool AutoPlayer::Stuck(const Screen& screen, int64_t frame) {
  if (screen.progressTag.empty() || screen.unstuck.empty()) return false;
  SceneObject* watched = Runtime::FindWithTag(screen.progressTag);
  if (!watched) {
    _progressKnown = false;
    return false;
  }
  float x = watched->GetTransform().position().x;
  // The best x stays put until it is beaten by more than the step, so slow creeping adds up: from
  // 10, reaching 10.4 does not count but 10.6 does.
  if (!_progressKnown || x > _bestX + PROGRESS_STEP) {
    _bestX = _progressKnown ? std::max(_bestX, x) : x;
    _progressSince = frame;
    _progressKnown = true;
    return false;
  }
  if (frame - _progressSince < Frames(screen.stuckSeconds)) return false;
  _progressSince = frame;  // give the way out its own time before the next check
  return true;
}

// Gathers every match that is on the screen, then draws one evenly; an object matched by two of
// the names is listed twice and is twice as likely. Picked is written only on success.
std::optional<Vec2> AutoPlayer::Pick(const std::vector<std::string>& names, std::string& picked) {
  struct Candidate {
    std::string name;
    Vec2 at;
  };
  std::vector<Candidate> found;
  for (const std::string& name : names) {
    // A name with a slash is looked up as a path and gives at most one candidate.
    if (name.find('/') != std::string::npos) {
      SceneObject* o = InputScript::FindObject(name);
      std::optional<Vec2> at = o && _locate ? _locate(*o) : std::nullopt;
      if (at && OnScreen(*at)) found.push_back({name, *at});
      continue;
    }
    bool prefix = !name.empty() && name.back() == '*';
    std::string_view wanted = prefix ? std::string_view(name).substr(0, name.size() - 1) : std::string_view(name);
    Runtime::Get().VisitLoaded([&](SceneObject& o) {
      bool named = prefix ? std::string_view(o.name).starts_with(wanted) : o.name == wanted;
      if (!named || !o.ActiveInHierarchy()) return;
      std::optional<Vec2> at = _locate ? _locate(o) : std::nullopt;
      if (at && OnScreen(*at)) found.push_back({o.name, *at});
    });
  }
  if (found.empty()) return std::nullopt;
  const Candidate& c = found[std::uniform_int_distribution<size_t>(0, found.size() - 1)(_random)];
  picked = c.name;
  return c.at;
}

void AutoPlayer::Pointer(InputEvent::Kind kind, Vec2 at, int64_t frame) {
  InputEvent e{};
  e.kind = kind;
  e.position = at;
  _queued.push_back({frame, e});
}

// The path needs at least one point. Moves are spread over steps + 1 parts so the last comes
// before the release: a stroke of 6 steps held 12 frames moves at 1, 3, 5, 6, 8 and 10 and lets go
// at 12.
void AutoPlayer::Gesture(const std::vector<Vec2>& path, int64_t start, int64_t heldFrames) {
  Pointer(InputEvent::Kind::MouseDown, path.front(), start);
  int64_t steps = static_cast<int64_t>(path.size()) - 1;
  for (int64_t i = 1; i <= steps; ++i)
    Pointer(InputEvent::Kind::MouseMove, path[static_cast<size_t>(i)],
            start + std::max<int64_t>(1, heldFrames * i / (steps + 1)));
  Pointer(InputEvent::Kind::MouseUp, path.back(), start + std::max<int64_t>(1, heldFrames));
  _nextMove = std::max(_nextMove, start + heldFrames + 1);
}

void AutoPlayer::PressBack(const std::string& why, int64_t frame) {
  Log::Write("Autoplay: ", why, ": key Escape");
  InputEvent down{};
  down.kind = InputEvent::Kind::KeyDown;
  down.key = Key::Escape;
  InputEvent up = down;
  up.kind = InputEvent::Kind::KeyUp;
  _queued.push_back({frame, down});
  _queued.push_back({frame + 1, up});
  ++_backPresses;
  ++_moves;
}

void AutoPlayer::PlayMove(const std::string& screen, const Move& move, int64_t frame) {
  using Kind = Move::Kind;
  // Counted before the targets are looked for, so waits and skipped moves are included in
  // MovesMade.
  ++_moves;
  float seconds = Between(move.minSeconds, move.maxSeconds);
  if (move.kind == Kind::Wait) {
    Log::Write("Autoplay: ", screen, ": wait ", seconds, " s");
    _nextMove = std::max(_nextMove, frame + Frames(seconds));
    return;
  }
  if (move.kind == Kind::Key) {
    if (move.key == Key::Escape) {
      PressBack(screen + ": back", frame);
      // PressBack counts the move too; this keeps it at one.
      --_moves;
      return;
    }
    InputEvent down{};
    down.kind = InputEvent::Kind::KeyDown;
    down.key = move.key;
    InputEvent up = down;
    up.kind = InputEvent::Kind::KeyUp;
    _queued.push_back({frame, down});
    _queued.push_back({frame + 1, up});
    Log::Write("Autoplay: ", screen, ": key");
    return;
  }
  std::string picked;
  std::optional<Vec2> from = Pick(move.targets, picked);
  auto list = [](const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "@" : " or @") + n;
    return s;
  };
  if (!from) {
    Log::Write("Autoplay: ", screen, ": no ", list(move.targets), " on the screen; skipped");
    return;
  }
  switch (move.kind) {
    case Kind::Tap:
      Log::Write("Autoplay: ", screen, ": tap @", picked, " at ", At(*from));
      Gesture({*from}, frame, 1);
      return;
    case Kind::Hold:
      Log::Write("Autoplay: ", screen, ": hold @", picked, " at ", At(*from), " for ", seconds, " s");
      Gesture({*from}, frame, Frames(seconds));
      return;
    case Kind::Stroke: {
      std::vector<Vec2> path{*from};
      Vec2 p = *from;
      Vec2 size = Runtime::Get().GetPlatform().ScreenSize();
      for (int i = 0; i < STROKE_STEPS; ++i) {
        // Each step starts from the previous point and shifts each axis by at most 45 pixels; the
        // clamp keeps the pointer on the screen.
        p.x = std::clamp(p.x + Between(-STROKE_REACH, STROKE_REACH) / 2, 0.0f, size.x - 1);
        p.y = std::clamp(p.y + Between(-STROKE_REACH, STROKE_REACH) / 2, 0.0f, size.y - 1);
        path.push_back(p);
      }
      Log::Write("Autoplay: ", screen, ": stroke over @", picked, " from ", At(path.front()), " to ", At(path.back()));
      Gesture(path, frame, STROKE_STEPS * 2);
      return;
    }
    case Kind::Drag: {
      std::string onto;
      std::optional<Vec2> to = Pick(move.dragTo, onto);
      // Nothing has been queued yet, so giving up here leaves no press without a release.
      if (!to) {
        Log::Write("Autoplay: ", screen, ": no ", list(move.dragTo), " to drag @", picked, " onto; skipped");
        return;
      }
      std::vector<Vec2> path;
      // Both ends are included: seven points, with i = 3 halfway between the objects.
      for (int i = 0; i <= STROKE_STEPS; ++i) {
        float t = static_cast<float>(i) / STROKE_STEPS;
        path.push_back({from->x + (to->x - from->x) * t, from->y + (to->y - from->y) * t});
      }
      Log::Write("Autoplay: ", screen, ": drag @", picked, " from ", At(*from), " onto @", onto, " at ", At(*to));
      Gesture(path, frame, Frames(DRAG_SECONDS));
      return;
    }
    case Kind::Key:
    case Kind::Wait: return;
  }
}

}  // namespace engine
