#include "game/player/TornadoScript.h"

#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace {
// The traffic kit's waypoint follower is not known here by type; it is the car's component
// whose type name ends in "Follower". Without one, the car is simply carried off.
bool isPathFollower(std::string_view type) {
  constexpr std::string_view kSuffix = "Follower";
  return type.size() >= kSuffix.size() && type.substr(type.size() - kSuffix.size()) == kSuffix;
}
}  // namespace

void TornadoScript::OnTriggerEnter(Collider& other) { onContact(other.gameObject()); }

// Only the name counts: a tag alone does not catch a car.
void TornadoScript::onContact(GameObject& other) {
  if (other.name() != "Tornado") return;
  Debug::Log("Traffic Hit");
  if (auto* spinner = GameObject::find("Rotate ")) transform().setParent(&spinner->transform());
  for (const auto& c : gameObject().components()) {
    if (c.get() != this && isPathFollower(c->typeName())) c->setEnabled(false);
  }
  destroy(&gameObject(), kCarriedSeconds);
}

SC_COMPONENT(TornadoScript) {}
