/*
 * Answers an ad request with no ad, and runs a given action after a delay counted in seconds.
 */
#include "game/ads/AdManager.h"

namespace game {

std::shared_ptr<AdStatus> AdManager::ShowInterstitialAd(std::function<void()>) {
  interstitialAdCallback = nullptr;
  return nullptr;
}

engine::Routine AdManager::DelayCoroutine(float time, std::function<void()> action) {
  if (time < 0 || !action) co_return;
  co_await engine::Seconds(time);
  action();
}

}  // namespace game
