#include "game/bot/BotTactics.h"

#include <vector>

#include "game/bot/BotRandom.h"

namespace bottactics {

namespace {
// Below this share of full health a blow or two more ends the level.
constexpr float kLowShare = 0.45f;
// Farther than this the walk costs more time than the fight it saves.
constexpr float kFarthestKit = 90;
}  // namespace

int chooseTarget(std::span<const float> routeLengths, float tie, BotRandom& random) {
  int best = -1;
  for (size_t i = 0; i < routeLengths.size(); ++i)
    if (routeLengths[i] >= 0 && (best < 0 || routeLengths[i] < routeLengths[static_cast<size_t>(best)]))
      best = static_cast<int>(i);
  if (best < 0) return -1;
  const float limit = routeLengths[static_cast<size_t>(best)] + tie;
  std::vector<int> equal;
  for (size_t i = 0; i < routeLengths.size(); ++i)
    if (routeLengths[i] >= 0 && routeLengths[i] <= limit) equal.push_back(static_cast<int>(i));
  return equal[random.below(static_cast<uint32_t>(equal.size()))];
}

bool wantsFirstAid(float health, float fullHealth, float routeToKit) {
  return routeToKit >= 0 && routeToKit <= kFarthestKit && health > 0 && health <= fullHealth * kLowShare;
}

}  // namespace bottactics
