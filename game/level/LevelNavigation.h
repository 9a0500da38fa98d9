#pragma once

// TEMPORARY: stands in for the scene manager and the ad facade until they land; replaced by
// direct calls then.
#include <string>

namespace level {
enum class AdPlacement { OnPause = 6, OnFailed = 7 };
void loadScene(int index);
void showInterstitial(AdPlacement placement, const std::string& sceneName);
void checkNetworkConnection();
inline int g_lastLoad = -1;
inline int g_interstitials = 0;
}  // namespace level
