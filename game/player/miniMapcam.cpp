/*
 * Copies the hero's x, z and yaw in LateUpdate but keeps its own y; without a hero it holds its
 * last pose.
 */
#include "game/player/miniMapcam.h"

#include "engine/core/TypeBuilder.h"

using namespace engine;

void miniMapcam::LateUpdate() {
  auto* hero = player.get();
  if (!hero) return;
  Vector3 at = hero->transform().position();
  transform().setPosition({at.x, transform().position().y, at.z});
  transform().setRotation(Quaternion::euler(90, hero->transform().eulerAngles().y, 0));
}

SC_COMPONENT(miniMapcam) { t.field("player", &miniMapcam::player); }
