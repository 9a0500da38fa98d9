#pragma once

#include "engine/core/World.h"

// The object helpers game code calls, on the current world.
namespace engine {

/// Destroys at end of frame (or after delay seconds of game time); nothing without a world.
inline void destroy(GameObject* object, float delay = 0) {
  if (object) object->world().destroy(*object, delay);
}
inline void destroy(Component* component, float delay = 0) {
  if (component) component->gameObject().world().destroy(*component, delay);
}
/// Keeps the object's root alive across scene changes.
inline void dontDestroyOnLoad(GameObject& object) { object.world().dontDestroyOnLoad(object); }

template <class T>
T* findObjectOfType(bool includeInactive = false) {
  World* w = World::current();
  return w ? w->findObjectOfType<T>(includeInactive) : nullptr;
}

template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
  World* w = World::current();
  return w ? w->findObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
