/*
 * Keeps a game object's flags, component list and lookup cache in step, and hands tag, activation
 * and search work to its World. A switch first rewrites the active flags of the whole subtree,
 * then asks the world to activate or deactivate it. Adding a component empties the lookup cache
 * before the world hears of it, so later lookups start from the new list. The static searches go
 * to the current World and find nothing when there is none.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) { world_->retag(*this, std::move(tag)); }

void GameObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogError("GameObject '" + name_ + "': layer " + std::to_string(layer) + " is outside 0 to 31");
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  transform_.notifyListeners();
}

void GameObject::setActive(bool active) {
  if (active == activeSelf_) return;
  bool wasActive = activeInHierarchy_;
  activeSelf_ = active;
  hierarchyActivationChanged(wasActive);
}

// The caller passes the state from before its change, so that a switch under an inactive parent,
// which alters no effective state, stops here without calling the world.
void GameObject::hierarchyActivationChanged(bool wasActive) {
  Transform* p = transform_.parent();
  setTreeFlags(p ? p->gameObject().activeInHierarchy_ : true);
  if (activeInHierarchy_ == wasActive || !live_) return;
  if (activeInHierarchy_)
    world_->activate(*this);
  else
    world_->deactivate(*this, false);
}

// Flags for the whole subtree change first, so that callbacks see the hierarchy's new state.
void GameObject::setTreeFlags(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  // Children keep their own activeSelf_: a child switched off stays off when its parent comes back
  // on.
  for (Transform* c : transform_.children()) c->gameObject().setTreeFlags(activeInHierarchy_);
}

void GameObject::attach(std::unique_ptr<Component> c, const std::type_info& type) {
  c->gameObject_ = this;
  c->typeInfo_ = Registry::instance().find(std::type_index(type));
  components_.push_back(std::move(c));
  componentsChanged();
  world_->componentAttached(*components_.back());
}

Component* GameObject::addComponent(std::string_view typeName) {
  const TypeInfo* t = Registry::instance().find(typeName);
  if (!t || !t->create) {
    Debug::LogError("GameObject '" + name_ + "': no component type named '" + std::string(typeName) + "'");
    return nullptr;
  }
  return &t->create(*this);
}

// Misses are stored too, with a count of 0, so asking again for an absent type skips the casts.
// The returned reference lasts only until the next new type is looked up or the cache is cleared,
// since lookups_ may reallocate.
const GameObject::Lookup& GameObject::addLookup(const void* key, CastFn cast) const {
  Lookup l{nullptr, static_cast<uint32_t>(matches_.size()), 0};
  for (auto& c : components_) {
    if (void* as = cast(*c)) {
      matches_.push_back({as, c.get()});
      ++l.count;
    }
  }
  if (l.count) l.first = matches_[l.begin].as;
  lookupKeys_.push_back(key);
  lookups_.push_back(l);
  return lookups_.back();
}

void GameObject::componentsChanged() {
  lookupKeys_.clear();
  lookups_.clear();
  matches_.clear();
}

Component* GameObject::getComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (type.isInstance && type.isInstance(*c)) return c.get();
  return nullptr;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
  World* w = World::current();
  return w ? w->findWithTag(tag) : nullptr;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
  World* w = World::current();
  if (!w) return {};
  return w->findGameObjectsWithTag(tag);
}

GameObject* GameObject::find(std::string_view name) {
  World* w = World::current();
  return w ? w->find(name) : nullptr;
}

}  // namespace engine
