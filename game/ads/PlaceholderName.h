#pragma once

/// The ad placements game scripts name when they ask the facade for an interstitial.
enum class PlaceholderName : int {
  MainMenu = 0,
  ModeSelection = 1,
  LevelSelection = 2,
  OnComplete = 3,
  HexaComplete = 4,
  OrderComplete = 5,
  OnPause = 6,
  OnFailed = 7,
  onReward = 8,
  adaptiveBanner = 9,
  RewardedInterstital = 10,
  AppOpenAd = 11,
};

#include <string>

/// The placement's name as written above ("OnPause"); its number for a value outside the list.
std::string placeholderNameText(PlaceholderName placement);
