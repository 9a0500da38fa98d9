#pragma once

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "tests/level/LevelTestSupport.h"

namespace scenario {

/// Walks hero on the ground towards target at walking pace, as its controller would, by setting
/// its body's velocity frame by frame; gives up after 20 s of game time. Leaves the hero standing.
inline void walkHeroTo(engine::World& world, engine::GameObject& hero, engine::Vector3 target) {
  auto* body = hero.getComponent<engine::RigidBody>();
  for (int i = 0; i < 60 * 20; ++i) {
    engine::Vector3 to = target - hero.transform().position();
    to.y = 0;
    if (to.magnitude() < 0.2f) break;
    const engine::Vector3 v = to.normalized() * std::min(4.0f, to.magnitude() * 5);
    body->setVelocity({v.x, body->velocity().y, v.z});
    world.runFrame(leveltest::kFrame);
  }
  body->setVelocity(engine::Vector3::zero());
  for (int i = 0; i < 2; ++i) world.runFrame(leveltest::kFrame);
}

}  // namespace scenario
