/*
 * Turns a trigger contact with an object tagged "Player" into the session's damagePlayer flag; no
 * health is changed here.
 */
#include "game/enemies/StickmanStrike.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/session/Session.h"

using namespace engine;

void StickmanStrike::OnTriggerEnter(Collider& other) { onContact(other.gameObject()); }

void StickmanStrike::onContact(GameObject& other) {
  if (other.compareTag("Player")) session().damagePlayer = true;
}

SC_COMPONENT(StickmanStrike) {}
