#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

/// Whether a fighter at `at` stands behind the hero, further round than about 120 degrees from
/// where the hero looks (on the ground plane): a blow from there comes slower, so a player facing
/// one enemy is not worn down unseen by another. False without a hero or when the two coincide.
inline bool behindHero(engine::Vector3 at, const engine::GameObject* hero) {
  constexpr float kAtTheBack = -0.5f;  // a cosine
  if (!hero) return false;
  engine::Vector3 to = at - hero->transform().position();
  engine::Vector3 looks = hero->transform().forward();
  to.y = looks.y = 0;
  if (to.sqrMagnitude() < 1e-6f || looks.sqrMagnitude() < 1e-6f) return false;
  return engine::Vector3::dot(to.normalized(), looks.normalized()) < kAtTheBack;
}
