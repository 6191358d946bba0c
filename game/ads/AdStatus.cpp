/*
 * Remembers that the ad has opened; later calls change nothing more.
 */
#include "game/ads/AdStatus.h"

namespace game {

void AdStatus::AdMobClientOnOnInterstititalAdOpening(const void*, const void*) { _shown = true; }

}  // namespace game
