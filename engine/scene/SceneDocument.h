#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {

struct SceneDocument;

/// One field value of a component, checked against its registered field.
struct FieldSpec {
  const FieldInfo* field = nullptr;
  nlohmann::json value;
  std::string path;
};

struct ComponentSpec {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<FieldSpec> fields;
  std::string path;
};

/// One object of a file. Values the file leaves out stay empty: a plain object then takes the
/// defaults, an instance of a prefab keeps the prefab root's own.
struct ObjectSpec {
  int id = 0;
  std::string path;
  std::optional<std::string> name;
  std::optional<std::string> tag;
  std::optional<int> layer;
  std::optional<bool> active;
  std::optional<Vector3> position;
  std::optional<Vector3> rotation;  // Euler degrees
  std::optional<Vector3> scale;
  std::optional<int> parent;
  std::string prefabPath;
  std::shared_ptr<const SceneDocument> prefab;
  std::vector<ComponentSpec> components;
};

/// A scene or prefab file that passed validation, ready to be built into a world. Immutable
/// once prepared, so a worker thread can hand it to the main thread and prefabs can be shared.
struct SceneDocument {
  std::string file;
  std::vector<ObjectSpec> objects;
  std::unordered_map<int, size_t> byId;
  /// The first object without a parent (a prefab's root), or -1.
  int rootIndex = -1;

  const ObjectSpec* find(int id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : &objects[it->second];
  }
  /// The name the object will have: its own, its prefab root's, or "GameObject".
  std::string objectName(const ObjectSpec& object) const {
    if (object.name) return *object.name;
    if (object.prefab && object.prefab->rootIndex >= 0)
      return object.prefab->objectName(object.prefab->objects[static_cast<size_t>(object.prefab->rootIndex)]);
    return "GameObject";
  }
  /// Every component type the object with this id will carry, a prefab instance's included.
  std::vector<const TypeInfo*> componentTypes(const ObjectSpec& object) const {
    std::vector<const TypeInfo*> out;
    if (object.prefab && object.prefab->rootIndex >= 0) {
      auto& root = object.prefab->objects[static_cast<size_t>(object.prefab->rootIndex)];
      out = object.prefab->componentTypes(root);
    }
    for (auto& c : object.components) out.push_back(c.type);
    return out;
  }
};

}  // namespace engine
