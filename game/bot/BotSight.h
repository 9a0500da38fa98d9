#pragma once

#include <vector>

#include "game/bot/BotSteer.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

/// What either bot reads of the level, as a player reads it off the screen: an enemy's health bar,
/// how close the hero must stand to strike it, where the water, the pits and the parked cars are.
namespace botsight {

/// An enemy falling: it keeps its tag for a moment, but a player sees it fall and turns away.
bool defeated(const engine::GameObject& enemy);
/// What the enemy's health bar shows, as a share of a full bar.
float healthOf(const engine::GameObject& enemy);
/// Metres from which the hero's blows reach the enemy.
float reachOf(const engine::GameObject& enemy);
/// True for the enemy kind that punches back at close range.
bool punchesBack(const engine::GameObject& enemy);

/// The water and the pits as ground rectangles (a turned one as the square round its footprint).
void groundHazards(engine::World& world, std::vector<BotHazard>& out);
/// The parked cars' bodies as ground rectangles.
void parkedCars(engine::World& world, std::vector<BotHazard>& out);

}  // namespace botsight
