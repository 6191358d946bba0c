/*
 * Hashes the active scene's name and the active objects' names at intervals, and reports a stuck
 * game once that hash has stayed the same for the limit. BeforeFrame drives both this check and
 * the screenshots, each on its own timer, and Observe holds the timing of the decision.
 */
#include "engine/platform/StuckWatch.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// What is shown changes slowly; looking twice a second is often enough and keeps big scenes cheap.
constexpr double CHECK_SECONDS = 0.5;

// The closing 0xff step marks where a name ends, so "ab", "c" and "a", "bc" feed different bytes
// into the hash.
uint64_t Mix(uint64_t h, const std::string& s) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;  // FNV-1a
  return (h ^ 0xffu) * 1099511628211ull;
}

}  // namespace

StuckWatch::StuckWatch(double limitSeconds, double screenshotSeconds, std::string folder, ScreenshotTaker taker)
    : _limit(limitSeconds), _every(screenshotSeconds), _folder(std::move(folder)), _taker(std::move(taker)) {}

uint64_t StuckWatch::Signature() {
  if (!Runtime::Exists()) return 0;
  uint64_t h = Mix(14695981039346656037ull, Runtime::Get().ActiveScene().Name());
  Runtime::Get().VisitLoaded([&](SceneObject& o) {
    if (o.ActiveInHierarchy()) h = Mix(h, o.name);
  });
  return h;
}

void StuckWatch::BeforeFrame(double now) {
  if (_taker && !_folder.empty() && now >= _nextShot) {
    // The names go round, so old files are overwritten: shots 0, 1, 2, 3 write last-1, last-2,
    // last-3, last-1.
    _taker(_folder + "/last-" + std::to_string(_shots % KEPT_SCREENSHOTS + 1) + ".png");
    ++_shots;
    _nextShot = now + _every;
  }
  if (now < _nextCheck) return;
  _nextCheck = now + CHECK_SECONDS;
  Observe(Signature(), now);
}

void StuckWatch::Observe(uint64_t signature, double now) {
  // The first call only starts the timer, whatever the signature is.
  if (!_started || signature != _signature) {
    _started = true;
    _signature = signature;
    _since = now;
    return;
  }
  // A later change restarts the timer but does not clear _stuck, so the line is logged once.
  if (!_stuck && now - _since >= _limit) {
    _stuck = true;
    Log::Write("Autoplay: FAILED: stuck: no scene, overlay or state change for ", now - _since, " s");
  }
}

std::vector<std::string> StuckWatch::LastScreenshots() const {
  std::vector<std::string> files;
  // After 5 shots, i runs from 2 to 4 and gives last-3, last-1, last-2.
  int first = std::max(0, _shots - KEPT_SCREENSHOTS);
  for (int i = first; i < _shots; ++i)
    files.push_back(_folder + "/last-" + std::to_string(i % KEPT_SCREENSHOTS + 1) + ".png");
  return files;
}

}  // namespace engine
