// A player that plays the game on its own through the input a child uses: synthetic pointer presses,
// drags and keys pushed into Input, like an input script, with targets found by scene object name and
// screen position. What it does is a table: for each screen (a scene by name, or an overlay shown
// while an object of that name is active) a list of weighted moves. Every move is logged
// ("Autoplay: ..."); a move whose object is not on the screen is logged and skipped. With the same
// seed and the same frames it makes the same moves.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class AutoPlayer {
 public:
  struct Move {
    enum class Kind {
      Tap,     // a press and a release a frame later on one of the targets
      Hold,    // a press held for a number of seconds (a pedal)
      Stroke,  // a drag with several steps across one of the targets (painting)
      Drag,    // from one of the targets onto one of dragTo (a sticker onto the car)
      Key,     // a key tapped
      Wait,    // nothing for a number of seconds
    };
    Kind kind = Kind::Wait;
    // Object names; every active object of a name is a candidate. A name ending in '*' stands for every
    // name that starts with what comes before it ("StickerSlot*": each slot of the strip).
    std::vector<std::string> targets;
    std::vector<std::string> dragTo;   // for Drag
    Key key = Key::Escape;             // for Key
    float minSeconds = 0.5f;           // hold or wait length, drawn from [min, max]
    float maxSeconds = 0.5f;
    int weight = 1;
  };
  struct Screen {
    std::string name;      // the scene's name, or the overlay object's name
    bool overlay = false;  // shown while an active object of that name exists; overlays win over scenes
    std::vector<Move> moves;
    float minPause = 0.3f;  // seconds between two moves
    float maxPause = 0.8f;
    // Driving: the object tagged so should move right; when it has not for stuckSeconds while the
    // screen is shown, the unstuck moves are played once before the others go on.
    std::string progressTag;
    float stuckSeconds = 6.0f;
    std::vector<Move> unstuck;
  };
  using Table = std::vector<Screen>;
  // Screen position (pixels, origin bottom left) of an object, or none when no camera shows it.
  using Locator = std::function<std::optional<Vec2>(const SceneObject& object)>;

  AutoPlayer(Table table, uint64_t seed, Locator locate);

  // The back key now and then, whatever the screen, loads included: on average once in that many
  // seconds of play, however quick the moves (0: never).
  void SetBackEvery(double seconds) { _backEvery = seconds; }
  // Pushes the input of the frame about to run; call once before each Runtime::Step.
  void BeforeFrame();
  // The screen the player sees now: the first overlay of the table that is shown, else the scene.
  std::string CurrentScreen() const;
  // How often each screen was entered, and moves made; for the summary at the end of a run.
  const std::map<std::string, int>& Visits() const { return _visits; }
  int MovesMade() const { return _moves; }
  int BackPresses() const { return _backPresses; }

 private:
  struct Timed {
    int64_t frame;
    InputEvent event;
  };
  const Screen* Find(const std::string& name) const;
  void Decide(int64_t frame);
  void Play(const Screen& screen, int64_t frame);
  void PlayMove(const std::string& screen, const Move& move, int64_t frame);
  void PressBack(const std::string& why, int64_t frame);
  bool Stuck(const Screen& screen, int64_t frame);
  // A random active object of one of the names that shows on the screen, and its position.
  std::optional<Vec2> Pick(const std::vector<std::string>& names, std::string& picked);
  float Between(float a, float b);
  // Pushes the queued events due by this frame.
  void Flush(int64_t frame);
  int64_t Frames(float seconds) const;
  void Pointer(InputEvent::Kind kind, Vec2 at, int64_t frame);
  void Gesture(const std::vector<Vec2>& path, int64_t start, int64_t heldFrames);

  Table _table;
  std::mt19937_64 _random;
  Locator _locate;
  double _backEvery = 300;
  int64_t _lastDecision = -1;  // frame of the last decision; none yet
  std::vector<Timed> _queued;  // the rest of the gesture under way
  int64_t _nextMove = 0;       // frame of the next decision
  std::string _lastScreen;
  std::map<std::string, int> _visits;
  int _moves = 0;
  int _backPresses = 0;
  // Progress watch of the current screen.
  float _bestX = 0;
  int64_t _progressSince = 0;
  bool _progressKnown = false;
};

}  // namespace engine
