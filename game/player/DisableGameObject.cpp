/*
 * Each enabling schedules DisableAfterTime by name, so the string in OnEnable and the registered
 * one must change together.
 */
#include "game/player/DisableGameObject.h"

#include "engine/core/TypeBuilder.h"

void DisableGameObject::OnEnable() { Invoke("DisableAfterTime", wait); }

void DisableGameObject::DisableAfterTime() { gameObject().setActive(false); }

SC_COMPONENT(DisableGameObject) {
  t.field("wait", &DisableGameObject::wait);
  t.method("DisableAfterTime", &DisableGameObject::DisableAfterTime);
}
