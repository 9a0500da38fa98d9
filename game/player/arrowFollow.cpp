/*
 * Repeats the tag look-up in each Update, so a replaced target is picked up without any
 * notification.
 */
#include "game/player/arrowFollow.h"

#include "engine/core/TypeBuilder.h"

using namespace engine;

void arrowFollow::Update() {
  target = GameObject::findWithTag("Target");
  auto* t = target.get();
  auto* a = arrow.get();
  if (t && a) a->transform().lookAt(t->transform().position(), Vector3::up());
}

SC_COMPONENT(arrowFollow) { t.field("arrow", &arrowFollow::arrow); }
