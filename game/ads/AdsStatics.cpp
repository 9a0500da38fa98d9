/*
 * Resets the ad layer's statics by delegating to both classes.
 */
#include "game/ads/AdsStatics.h"

#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/MyAdsManager.h"

void resetAdsStatics() {
  AdsRemoteConfigManager::resetStatics();
  MyAdsManager::resetStatics();
}
