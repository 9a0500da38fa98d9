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
  /// Builds doc a slice at a time, for a load spread over frames: begin(), then buildSome()
  /// until it returns true. Every object of the file hangs under holder (when given) until then,
  /// so that its parents may come in any slice. doc must outlive the building.
  void begin(const SceneDocument& doc, GameObject* holder);
  /// Makes up to budget more objects, adds the components of up to budget more, or reads the
  /// fields of up to budget more components; true once everything is built (check errors()).
  bool buildSome(size_t budget);
  /// The file's objects without a parent of the file, in file order, once built.
  const std::vector<GameObject*>& roots() const { return roots_; }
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
  struct Pending {
    Component* component;
    const ComponentSpec* spec;
  };
  struct Scope {
    const SceneDocument* doc = nullptr;
    std::unordered_map<int, GameObject*> objects;
    std::vector<Pending> pending;
  };
  enum class Phase { Create, Components, Read, Done };

  GameObject* buildScope(const SceneDocument& doc, std::vector<GameObject*>* roots);
  void createObjects(Scope& scope, size_t from, size_t to, GameObject* holder);
  void addComponents(Scope& scope, size_t from, size_t to);
  void readFields(Scope& scope, size_t from, size_t to);
  GameObject* wireParents(Scope& scope, std::vector<GameObject*>* roots);
  GameObject& createObject(const ObjectSpec& spec);
  void applyHeader(GameObject& go, const ObjectSpec& spec);

  World& world_;
  PrefabLibrary& prefabs_;
  std::vector<Scope*> scopes_;
  Scope outer_;
  Phase phase_ = Phase::Done;
  size_t next_ = 0;
  Ref<GameObject> holder_;
  std::vector<GameObject*> roots_;
  std::unordered_map<int, GameObject*> outermost_;
  std::unordered_map<int, Ref<GameObject>> externals_;
  std::vector<Ref<GameObject>> created_;
  SceneErrors errors_;
};

}  // namespace engine
