// Notices a game that no longer answers: no scene change, no overlay change and no other change in
// which objects are shown, for a long stretch of input. It keeps the last few screenshots, so the
// report shows where the game stood.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class StuckWatch {
 public:
  static constexpr int KEPT_SCREENSHOTS = 3;
  // Writes the frame about to be drawn to a file; drawing lives above this layer.
  using ScreenshotTaker = std::function<void(const std::string& file)>;

  // Stuck after limitSeconds without a change; a screenshot every screenshotSeconds into folder.
  StuckWatch(double limitSeconds, double screenshotSeconds, std::string folder, ScreenshotTaker taker);
  // Call once before each frame with the frame's start time in seconds.
  void BeforeFrame(double now);
  // Folds what is shown now into one number: the active scene and the names of the active objects.
  static uint64_t Signature();
  // Latched once the limit passed without a change.
  bool Stuck() const { return _stuck; }
  // Oldest first.
  std::vector<std::string> LastScreenshots() const;

  // For tests and callers that know the signature themselves.
  void Observe(uint64_t signature, double now);

 private:
  double _limit;
  double _every;
  std::string _folder;
  ScreenshotTaker _taker;
  bool _started = false;
  uint64_t _signature = 0;
  double _since = 0;
  double _nextCheck = 0;
  double _nextShot = 0;
  int _shots = 0;
  bool _stuck = false;
};

}  // namespace engine
