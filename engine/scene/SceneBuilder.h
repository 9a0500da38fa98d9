#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SerializationContext.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneError.h"

namespace engine {

class GameObject;
class PrefabLibrary;
class World;

/// Turns prepared documents into objects of a world: creates them dormant, adds their components
/// by registered type, sets every field through the field codecs, wires parents. Nothing of the
/// game runs until wake(); a build with errors is discarded without calling anything. Main thread.
class SceneBuilder : public SerializationContext {
 public:
  SceneBuilder(World& world, PrefabLibrary& prefabs);
  ~SceneBuilder() override = default;

  /// Ids beyond the document that stand for live objects (a copy keeps its outside references).
  void setExternals(std::unordered_map<int, Ref<GameObject>> externals) { externals_ = std::move(externals); }

  /// Builds doc and returns its objects without a parent, in file order. Check errors() after.
  std::vector<GameObject*> build(const SceneDocument& doc);
  /// The object built for an id of the outermost document, or nullptr.
  GameObject* objectFor(int id) const;
  const SceneErrors& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }

  /// Destroys every object build() made; none of them ever woke, so none is told.
  void discard();
  /// Brings the given roots to life (Awake, OnEnable), skipping any destroyed meanwhile.
  void wake(const std::vector<GameObject*>& roots);

  // SerializationContext
  GameObject* resolveObject(const nlohmann::json& id) override;
  nlohmann::json idOf(const GameObject* object) override;
  void checkPrefab(const std::string& path) override;
  void error(const std::string& message) override;

 private:
  struct Scope {
    const SceneDocument* doc;
    std::unordered_map<int, GameObject*> objects;
  };
  struct Pending {
    Component* component;
    const ComponentSpec* spec;
  };

  GameObject* buildScope(const SceneDocument& doc, std::vector<GameObject*>* roots);
  GameObject& createObject(const ObjectSpec& spec);
  void applyHeader(GameObject& go, const ObjectSpec& spec);

  World& world_;
  PrefabLibrary& prefabs_;
  std::vector<Scope*> scopes_;
  std::unordered_map<int, GameObject*> outermost_;
  std::unordered_map<int, Ref<GameObject>> externals_;
  std::vector<Ref<GameObject>> created_;
  SceneErrors errors_;
};

}  // namespace engine
