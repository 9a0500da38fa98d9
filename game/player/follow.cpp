/*
 * Measures the offset once in Start and reapplies it in each LateUpdate, doing nothing while no
 * player is set.
 */
#include "game/player/follow.h"

#include "engine/core/TypeBuilder.h"

using namespace engine;

void follow::Start() {
  if (auto* p = player.get()) offset = transform().position() - p->transform().position();
}

void follow::LateUpdate() {
  if (auto* p = player.get()) transform().setPosition(p->transform().position() + offset);
}

SC_COMPONENT(follow) { t.field("player", &follow::player); }
