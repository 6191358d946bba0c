// The interstitial-ad facade. No ad network is linked: asking for an ad shows nothing.
#pragma once

#include <functional>
#include <memory>

#include "engine/routine/Routine.h"
#include "game/ads/AdStatus.h"

namespace game {

class AdManager {
 public:
  std::function<void()> interstitialAdCallback;

  // Without an ad network: forgets any pending callback, never calls the one given, returns none.
  std::shared_ptr<AdStatus> ShowInterstitialAd(std::function<void()> callback);
  // Calls action once after time seconds; a negative time or an empty action does nothing.
  static engine::Routine DelayCoroutine(float time, std::function<void()> action);
};

}  // namespace game
