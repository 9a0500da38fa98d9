#pragma once

#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace engine {

class Transform;

/// A new instance of the prefab, awake, at the world position and rotation, under parent when
/// given (in parent's world, else the current world). nullptr, with an error line, when the
/// prefab is missing or broken or there is no world; nothing is left behind then.
GameObject* instantiate(const PrefabRef& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

/// A copy of original and its children, awake, placed like a prefab instance. References
/// inside the copied subtree point at the copies; references to other objects stay as they are.
/// nullptr, with an error line, when some component cannot be copied.
GameObject* instantiate(GameObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

/// Copies original's object as above and returns the copy's counterpart of original.
template <class T>
  requires std::is_base_of_v<Component, T>
T* instantiate(T& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
  auto& from = original.gameObject().components();
  size_t index = 0;
  while (index < from.size() && from[index].get() != &original) ++index;
  GameObject* copy = instantiate(original.gameObject(), position, rotation, parent);
  if (!copy || index >= copy->components().size()) return nullptr;
  return dynamic_cast<T*>(copy->components()[index].get());
}

}  // namespace engine
