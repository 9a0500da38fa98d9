/*
 * Each late update measures from the playing hero to the tagged targets and switches the hint's
 * own object off at the first one in reach.
 */
#include "game/player/SearchHint.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

using namespace engine;

bool SearchHint::enemyNear() const {
  const GameObject* hero = nullptr;
  for (const auto& h : heroes)
    if (auto* go = h.get(); go && go->activeInHierarchy()) {
      hero = go;
      break;
    }
  // With no hero switched on, the hint stays.
  if (!hero) return false;
  const Vector3 at = hero->transform().position();
  // Squared to match sqrMagnitude: 15 gives 225, and a target at exactly 15 is still outside.
  const float reach = foundWithin * foundWithin;
  // The world's index of active targets: no search and no list built.
  for (const GameObject* target : gameObject().world().findGameObjectsWithTag("Target"))
    if ((target->transform().position() - at).sqrMagnitude() < reach) return true;
  return false;
}

void SearchHint::LateUpdate() {
  if (enemyNear()) gameObject().setActive(false);
}

SC_COMPONENT(SearchHint) {
  t.field("heroes", &SearchHint::heroes);
  t.field("foundWithin", &SearchHint::foundWithin);
}
