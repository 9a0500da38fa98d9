#pragma once

#include <cstdint>
#include <string>

// Plain values of the primary ad network's client: requests, errors, sizes, positions.
namespace sdk {

/// The formats the primary network serves.
enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

/// The format's name as the on-screen stand-in and the logs show it.
const char* formatName(AdFormat format);

/// Targeting of one request; the game always sends an empty one.
struct AdRequest {};

/// Why a load or a show failed.
struct AdError {
  std::string message;
};

/// A paid event's value, in micros of the currency, as the network reports it.
struct AdValue {
  int64_t value = 0;
  std::string currencyCode;
};

/// What a rewarded format pays, as the network describes it (the game ignores the contents).
struct Reward {
  std::string type = "coins";
  double amount = 1;
};

/// Where a banner sits on screen. The first value is the scene default.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// A banner size in density-independent pixels.
struct AdSize {
  int width = 320;
  int height = 50;
  /// The standard fixed banner.
  static AdSize banner() { return {320, 50}; }
  bool operator==(const AdSize&) const = default;
};

/// The orientation an app-open ad is requested for. The first value is the default.
enum class ScreenOrientation { LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown };

/// What the app-state notifier reports.
enum class AppState { Foreground, Background };

}  // namespace sdk
