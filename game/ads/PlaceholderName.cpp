/*
 * Gives a placement the text it appears under in logs; the ad facade puts it in the line it writes
 * before showing an interstitial.
 */
#include "game/ads/PlaceholderName.h"

std::string placeholderNameText(PlaceholderName placement) {
  switch (placement) {
    case PlaceholderName::MainMenu: return "MainMenu";
    case PlaceholderName::ModeSelection: return "ModeSelection";
    case PlaceholderName::LevelSelection: return "LevelSelection";
    case PlaceholderName::OnComplete: return "OnComplete";
    case PlaceholderName::HexaComplete: return "HexaComplete";
    case PlaceholderName::OrderComplete: return "OrderComplete";
    case PlaceholderName::OnPause: return "OnPause";
    case PlaceholderName::OnFailed: return "OnFailed";
    case PlaceholderName::onReward: return "onReward";
    case PlaceholderName::adaptiveBanner: return "adaptiveBanner";
    case PlaceholderName::RewardedInterstital: return "RewardedInterstital";
    case PlaceholderName::AppOpenAd: return "AppOpenAd";
  }
  // Reached only by a value cast from a number outside the list: 42 comes back as "42", so it can
  // still be logged.
  return std::to_string(static_cast<int>(placement));
}
