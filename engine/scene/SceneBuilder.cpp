#include "engine/scene/SceneBuilder.h"

#include "engine/core/World.h"
#include "engine/scene/PrefabLibrary.h"

namespace engine {

SceneBuilder::SceneBuilder(World& world, PrefabLibrary& prefabs) : world_(world), prefabs_(prefabs) {}

std::vector<GameObject*> SceneBuilder::build(const SceneDocument& doc) {
  std::vector<GameObject*> roots;
  buildScope(doc, &roots);
  return roots;
}

GameObject* SceneBuilder::objectFor(int id) const {
  auto it = outermost_.find(id);
  return it == outermost_.end() ? nullptr : it->second;
}

// One document (the scene, or one prefab instance inside it) has an id space of its own. Every
// object and component of it exists before any field is read, so references may point anywhere.
GameObject* SceneBuilder::buildScope(const SceneDocument& doc, std::vector<GameObject*>* roots) {
  Scope scope{&doc, {}};
  scopes_.push_back(&scope);
  for (auto& spec : doc.objects) scope.objects[spec.id] = &createObject(spec);
  std::vector<Pending> pending;
  for (auto& spec : doc.objects) {
    GameObject& go = *scope.objects[spec.id];
    for (auto& comp : spec.components) {
      Component& c = comp.type->create(go);
      c.setEnabled(comp.enabled);
      pending.push_back({&c, &comp});
    }
  }
  for (auto& p : pending) {
    for (auto& f : p.spec->fields) {
      path = f.path;
      f.field->read(*p.component, f.value, *this);
    }
  }
  path.clear();
  for (auto& spec : doc.objects) {
    GameObject& go = *scope.objects[spec.id];
    if (spec.parent) go.transform().setParent(&scope.objects[*spec.parent]->transform(), false);
    else if (roots) roots->push_back(&go);
  }
  GameObject* root = doc.rootIndex >= 0 ? scope.objects[doc.objects[static_cast<size_t>(doc.rootIndex)].id] : nullptr;
  if (scopes_.size() == 1) outermost_ = scope.objects;
  scopes_.pop_back();
  return root;
}

GameObject& SceneBuilder::createObject(const ObjectSpec& spec) {
  GameObject* go = spec.prefab ? buildScope(*spec.prefab, nullptr) : nullptr;
  if (!go) {
    go = &world_.createDormant(spec.name.value_or("GameObject"));
    created_.push_back(go->ref());
  }
  applyHeader(*go, spec);
  return *go;
}

void SceneBuilder::applyHeader(GameObject& go, const ObjectSpec& spec) {
  if (spec.name) go.setName(*spec.name);
  if (spec.tag) go.setTag(*spec.tag);
  if (spec.layer) go.setLayer(*spec.layer);
  if (spec.active) go.setActive(*spec.active);
  Transform& t = go.transform();
  if (spec.position) t.setLocalPosition(*spec.position);
  if (spec.rotation) t.setLocalEulerAngles(*spec.rotation);
  if (spec.scale) t.setLocalScale(*spec.scale);
}

void SceneBuilder::discard() {
  // Each object on its own: a subtree may hang under an object that is not ours.
  for (auto& ref : created_)
    if (GameObject* go = ref.get()) world_.destroyImmediate(*go);
  created_.clear();
}

void SceneBuilder::wake(const std::vector<GameObject*>& roots) {
  std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
  // Awake of one root may destroy another; refs tell.
  for (auto& r : refs)
    if (GameObject* go = r.get()) world_.wake(*go);
}

GameObject* SceneBuilder::resolveObject(const nlohmann::json& id) {
  if (id.is_null()) return nullptr;
  if (!id.is_number_integer()) {
    error(notAnIdMessage(id));
    return nullptr;
  }
  int key = id.get<int>();
  if (!scopes_.empty()) {
    auto& objects = scopes_.back()->objects;
    if (auto it = objects.find(key); it != objects.end()) return it->second;
  }
  if (scopes_.size() <= 1) {
    if (auto it = externals_.find(key); it != externals_.end() && it->second) return it->second.get();
  }
  error(danglingIdMessage(id.get<long long>()));
  return nullptr;
}

nlohmann::json SceneBuilder::idOf(const GameObject*) { return nullptr; }

void SceneBuilder::checkPrefab(const std::string& prefabPath) {
  if (auto problem = PrefabLibrary::pathProblem(prefabPath); !problem.empty()) return error(problem);
  auto entry = prefabs_.get(prefabPath);
  if (auto problem = PrefabLibrary::entryProblem(prefabPath, *entry); !problem.empty()) error(problem);
}

void SceneBuilder::error(const std::string& message) {
  std::string file = scopes_.empty() ? std::string() : scopes_.back()->doc->file;
  errors_.push_back({file, path, message});
}

}  // namespace engine
