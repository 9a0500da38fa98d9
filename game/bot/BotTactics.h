#pragma once

#include <span>

class BotRandom;

/// The bot's choices that are not steering: which target next, when to fetch first aid.
namespace bottactics {

/// Index of the route to take among `routeLengths` (metres; negative: no route): the shortest,
/// where every route within `tie` metres of it counts as equally short and one of those is drawn
/// from `random`. -1 when there is no route at all.
int chooseTarget(std::span<const float> routeLengths, float tie, BotRandom& random);

/// True when a hero at `health` of `fullHealth` with `secondsLeft` on the countdown should walk
/// `routeToKit` metres (negative: no pickup reachable) for first aid rather than fight on: low on
/// health with the pickup close by, or nearly spent with the walk a small part of the time left.
bool wantsFirstAid(float health, float fullHealth, float routeToKit, float secondsLeft);

}  // namespace bottactics
