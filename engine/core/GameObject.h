#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class World;
struct TypeInfo;

/// An object of a scene: a name, a tag, a layer, an active flag, a transform and components.
/// The world owns every game object; a game object owns its components.
class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  /// Changes the tag and the tag index the lookups use.
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switches the object on or off; components get OnEnable/OnDisable as the hierarchy changes.
  void setActive(bool active);
  /// True once destroy was asked for (with no delay); the object lives on until end of frame.
  bool isDestroying() const { return destroying_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c), typeid(T));
    return ref;
  }
  /// Adds a component by its registered type name; nullptr (logged) for an unknown name.
  Component* addComponent(std::string_view typeName);

  /// The first component that is a T (its type or one derived from it), enabled or not, or
  /// nullptr. The answer for each type is worked out once and kept until a component is added
  /// or removed, so a lookup every frame costs a short table walk, not a cast per component.
  template <class T>
  T* getComponent() const {
    return static_cast<T*>(lookup(typeKey<T>(), &castsTo<T>).first);
  }
  /// Every component that is a T, in the order they were added.
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    appendComponents<T>(out);
    return out;
  }
  /// The index-th component that is a T (order added), or nullptr past the last one. Lets a
  /// caller walk the matches without a list while the components it calls add others.
  template <class T>
  T* getComponentAt(size_t index) const {
    const Match* m = matchAt(lookup(typeKey<T>(), &castsTo<T>), index);
    return m ? static_cast<T*>(m->as) : nullptr;
  }
  /// The same component as getComponentAt<T>(index), seen as a Component (for a T that is an
  /// interface rather than a component type).
  template <class T>
  Component* componentAt(size_t index) const {
    const Match* m = matchAt(lookup(typeKey<T>(), &castsTo<T>), index);
    return m ? m->component : nullptr;
  }
  /// Searches this object, then its children depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (auto* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
  }
  Component* getComponent(const TypeInfo& type) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Ref<GameObject> ref() { return Ref<GameObject>(this); }

  /// The first active object with the tag, or nullptr. Indexed: no scan of the world.
  static GameObject* findWithTag(std::string_view tag);
  /// Every active object with the tag.
  static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
  /// An active object by name (or a path "a/b" from a root), or nullptr.
  static GameObject* find(std::string_view name);

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  void attach(std::unique_ptr<Component> c, const std::type_info& type);
  void hierarchyActivationChanged(bool wasActive);
  void setTreeFlags(bool parentActive);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    appendComponents<T>(out);
    for (Transform* c : transform_.children()) c->gameObject().collectInChildren<T>(out, includeInactive);
  }

  // One component that answered a lookup: as the type asked for, and as itself.
  struct Match {
    void* as;
    Component* component;
  };
  // The answer to one type asked for: its first match (or nullptr) and where its matches lie.
  struct Lookup {
    void* first;
    uint32_t begin;
    uint32_t count;
  };
  using CastFn = void* (*)(Component&);

  // One address per C++ type, naming that type's answers in an object's table.
  template <class T>
  static const void* typeKey() {
    static const char key = 0;
    return &key;
  }
  template <class T>
  static void* castsTo(Component& c) {
    return dynamic_cast<T*>(&c);
  }
  const Lookup& lookup(const void* key, CastFn cast) const {
    for (size_t i = 0, n = lookupKeys_.size(); i < n; ++i)
      if (lookupKeys_[i] == key) return lookups_[i];
    return addLookup(key, cast);
  }
  const Lookup& addLookup(const void* key, CastFn cast) const;
  const Match* matchAt(const Lookup& l, size_t index) const {
    return index < l.count ? &matches_[l.begin + index] : nullptr;
  }
  template <class T>
  void appendComponents(std::vector<T*>& out) const {
    const Lookup& l = lookup(typeKey<T>(), &castsTo<T>);
    for (uint32_t i = 0; i < l.count; ++i) out.push_back(static_cast<T*>(matches_[l.begin + i].as));
  }
  /// Forgets every kept answer; called whenever the component list changes.
  void componentsChanged();

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;        // lifecycle calls run only once the world has woken the object
  bool destroying_ = false;
  bool survivesSceneChange_ = false;
  int tagSlot_ = -1;         // position in the tag index bucket, -1 when not indexed
  size_t worldSlot_ = 0;     // position in the world's object list
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  // One per type asked for since the last change; the keys apart, so the search reads little.
  mutable std::vector<const void*> lookupKeys_;
  mutable std::vector<Lookup> lookups_;
  mutable std::vector<Match> matches_;  // every lookup's matches, each lookup's side by side
};

}  // namespace engine
