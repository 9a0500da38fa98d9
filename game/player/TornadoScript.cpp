#include "game/player/TornadoScript.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "sdk/vehicles/WaypointFollower.h"

using namespace engine;

void TornadoScript::OnTriggerEnter(Collider& other) { onContact(other.gameObject()); }

// Only the name counts: a tag alone does not catch a car.
void TornadoScript::onContact(GameObject& other) {
  if (other.name() != "Tornado") return;
  Debug::Log("Traffic Hit");
  if (auto* spinner = GameObject::find("Rotate ")) transform().setParent(&spinner->transform());
  // A car without a path follower is simply carried off.
  if (auto* follower = getComponent<WaypointFollower>()) follower->setEnabled(false);
  destroy(&gameObject(), kCarriedSeconds);
}

SC_COMPONENT(TornadoScript) {}
