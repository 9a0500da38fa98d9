#pragma once

#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SerializationContext.h"
#include "engine/scene/SceneError.h"

namespace engine {

class GameObject;

/// Writes live objects in the scene file format through the field codecs' write functions.
/// Objects of the written subtree get ids 1..n, depth first; an object outside it that a field
/// refers to gets an id after those, listed in externals(), so that a copy can keep pointing at it.
class SceneWriter : public SerializationContext {
 public:
  /// display names the result in messages ("copy of 'Enemy'").
  explicit SceneWriter(std::string display) : display_(std::move(display)) {}

  /// The subtree of root as a scene file; the root is written without a parent.
  nlohmann::json write(GameObject& root);
  const std::unordered_map<int, Ref<GameObject>>& externals() const { return externals_; }
  const SceneErrors& errors() const { return errors_; }

  GameObject* resolveObject(const nlohmann::json&) override { return nullptr; }
  nlohmann::json idOf(const GameObject* object) override;
  void checkPrefab(const std::string&) override {}
  void error(const std::string& message) override { errors_.push_back({display_, path, message}); }

 private:
  void number(GameObject& go);
  nlohmann::json writeObject(GameObject& go, bool isRoot);
  nlohmann::json writeComponent(const Component& c);

  std::string display_;
  std::unordered_map<const GameObject*, int> ids_;
  std::vector<GameObject*> order_;
  std::unordered_map<int, Ref<GameObject>> externals_;
  SceneErrors errors_;
};

}  // namespace engine
