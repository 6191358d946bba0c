// Timed input read from a small text file, replayed frame by frame so an end-to-end run repeats
// exactly. One step per line:
//
//   at 1.5s tap 640 360         # screen pixels, origin top left as in a screenshot
//   at frame 90 press @PlayButton
//   at 2s key down Right
//   at 4s quit
//
// Actions: tap/press/move/release X Y or @ObjectName; key down NAME, key up NAME, key NAME;
// expect shown @ObjectName, expect hidden @ObjectName (checked against the frame before; a failed
// expectation is logged and counted, and the run goes on); wait shown @ObjectName, wait hidden
// @ObjectName (holds back the later steps until it is so, at most WAIT_LIMIT_SECONDS, and then moves
// them by as long as it took; the limit counts both game time and real time, as headless frames run
// far faster than the loads and downloads a wait is usually for); screenshot FILE (of the frame about to be drawn); quit.
// A step fires in the first frame that begins at or after its time (headless, frame N begins at
// (N - 1) / 60 s) or in frame N (frames count from 1). Steps due in the same frame fire in file order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class InputScript {
 public:
  // A wait that is still not met after this long, in game time and in real time, fails, and the
  // script goes on.
  static constexpr double WAIT_LIMIT_SECONDS = 30.0;
  // Real seconds from any fixed point; the steady clock unless a test sets another.
  using RealClock = std::function<double()>;
  void SetRealClock(RealClock clock) { _realClock = std::move(clock); }

  struct Action {
    enum class Kind { Tap, Press, Move, Release, KeyDown, KeyUp, KeyTap, ExpectShown, ExpectHidden, WaitShown, WaitHidden, Screenshot, Quit };
    Kind kind = Kind::Quit;
    Vec2 position;           // as written: screen pixels, origin top left
    std::string objectName;  // set instead of a position for "@Name"
    Key key = Key::Unknown;
    std::string file;  // for a screenshot
  };
  struct Step {
    int line = 0;
    bool atFrame = false;
    int64_t frame = 0;   // when atFrame
    double seconds = 0;  // otherwise
    Action action;
  };
  // Screen position (pixels, origin bottom left) of a named scene object, or none.
  using ObjectLocator = std::function<std::optional<Vec2>(const std::string& name)>;

  // The active scene object a script names: "Name", or "Name/Child/Grandchild" below the first
  // active object called Name. None when it is missing or inactive.
  static SceneObject* FindObject(const std::string& name);

  // On a malformed line returns none and sets *error to "line N: ...".
  static std::optional<InputScript> Parse(std::string_view text, std::string* error);
  static std::optional<InputScript> Load(const std::string& path, std::string* error);

  void SetObjectLocator(ObjectLocator locator) { _locate = std::move(locator); }
  // Writes the frame about to be drawn to a file; drawing lives above this layer.
  using ScreenshotTaker = std::function<void(const std::string& file)>;
  void SetScreenshotTaker(ScreenshotTaker taker) { _screenshot = std::move(taker); }
  // Pushes the input due in the frame about to run; call once before each Runtime::Step.
  void BeforeFrame();
  bool Finished() const;
  // Expectations that did not hold so far; a scripted run with any of them has failed.
  int FailedExpectations() const { return _failedExpectations; }
  const std::vector<Step>& Steps() const { return _steps; }

 private:
  struct FollowUp {
    int64_t frame;
    InputEvent event;
  };
  struct WaitStart {
    int64_t frame;
    double seconds;
    double realSeconds;
  };
  void Fire(const Step& step, int64_t frame);
  static bool IsWait(Action::Kind kind);
  // True once the wait is over: met, or failed after the limit.
  bool Waited(const Step& step, int64_t frame, double frameStart);
  std::optional<Vec2> ScreenPosition(const Step& step) const;

  std::vector<Step> _steps;
  std::vector<bool> _fired;
  std::vector<FollowUp> _followUps;  // the second half of taps and key taps
  ObjectLocator _locate;
  ScreenshotTaker _screenshot;
  RealClock _realClock;
  int _failedExpectations = 0;
  std::optional<WaitStart> _waitingSince;
  int64_t _delayFrames = 0;  // how long the waits so far have held the script back
  double _delaySeconds = 0;
};

}  // namespace engine
