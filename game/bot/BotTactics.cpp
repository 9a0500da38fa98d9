#include "game/bot/BotTactics.h"

#include <vector>

#include "game/bot/BotRandom.h"

namespace bottactics {

namespace {
// Below this share of full health a few blows more end the level; below the second, one or two.
constexpr float kLowShare = 0.45f;
constexpr float kSpentShare = 0.25f;
// A pickup this near is worth the detour whenever health is low.
constexpr float kNearKit = 25;
// When nearly spent: the walk there and back, at a run, may take this share of the time left.
constexpr float kRunSpeed = 8;
constexpr float kShareOfTimeLeft = 0.3f;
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

bool wantsFirstAid(float health, float fullHealth, float routeToKit, float secondsLeft) {
  if (routeToKit < 0 || health <= 0 || health > fullHealth * kLowShare) return false;
  if (routeToKit <= kNearKit) return true;
  return health <= fullHealth * kSpentShare && 2 * routeToKit / kRunSpeed <= secondsLeft * kShareOfTimeLeft;
}

}  // namespace bottactics
