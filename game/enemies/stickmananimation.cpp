/*
 * Forwards named requests to the animator on the same object, as booleans that take on or off and
 * one trigger for the attack; without an animator the calls do nothing.
 */
#include "game/enemies/stickmananimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"

using namespace engine;

void stickmananimation::Awake() { Anim = getComponent<Animator>(); }

namespace {
void setBool(const Ref<Animator>& anim, const char* name, bool value) {
  if (auto* a = anim.get()) a->setBool(name, value);
}
}  // namespace

void stickmananimation::Walk(bool walk) { setBool(Anim, "Walk", walk); }
void stickmananimation::Run(bool run) { setBool(Anim, "Run", run); }
void stickmananimation::Laugh(bool laugh) { setBool(Anim, "Laugh", laugh); }
void stickmananimation::Hit(bool hit) { setBool(Anim, "Hit", hit); }
void stickmananimation::Death(bool death) { setBool(Anim, "Death", death); }

// A trigger carries no value, so callers have no matching call to switch it off.
void stickmananimation::Attack() {
  if (auto* a = Anim.get()) a->setTrigger("Attack");
}

SC_COMPONENT(stickmananimation) { t.field("Anim", &stickmananimation::Anim); }
