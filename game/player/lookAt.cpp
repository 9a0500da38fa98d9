/*
 * Update turns towards whatever target is currently set, so a preset one is used until the delayed
 * look-up finds a replacement.
 */
#include "game/player/lookAt.h"

#include "engine/core/TypeBuilder.h"

using namespace engine;

void lookAt::Start() { Invoke("lookat", 1); }

void lookAt::lookat() {
  if (auto* found = GameObject::findWithTag("Target")) target = found;
}

void lookAt::Update() {
  if (auto* t = target.get()) transform().lookAt(t->transform().position(), Vector3::up());
}

SC_COMPONENT(lookAt) {
  t.field("target", &lookAt::target);
  t.method("lookat", &lookAt::lookat);
}
