// Progress of one interstitial ad.
#pragma once

namespace game {

class AdStatus {
 public:
  bool Shown() const { return _shown; }
  bool Closed() const { return _closed; }
  // Handler with the shape of an ad network's "interstitial opening" event; reads neither argument.
  void AdMobClientOnOnInterstititalAdOpening(const void* sender, const void* args);

 private:
  bool _shown = false;
  bool _closed = false;
};

}  // namespace game
