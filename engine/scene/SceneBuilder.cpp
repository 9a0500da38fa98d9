/*
 * Builds dormant objects from a checked document, in one go or in slices. The path runs from begin
 * through repeated buildSome calls: objects, then components, then field values, and finally the
 * parent links. Nested prefabs are built recursively, each in a scope with its own ids, and the
 * top of the scope stack decides how an id is resolved while fields are read. Errors are collected
 * on the way, and the caller ends with either wake or discard.
 */
#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/World.h"
#include "engine/scene/PrefabLibrary.h"

namespace engine {

SceneBuilder::SceneBuilder(World& world, PrefabLibrary& prefabs) : world_(world), prefabs_(prefabs) {}

std::vector<GameObject*> SceneBuilder::build(const SceneDocument& doc) {
  begin(doc, nullptr);
  buildSome(SIZE_MAX);
  return roots_;
}

GameObject* SceneBuilder::objectFor(int id) const {
  auto it = outermost_.find(id);
  return it == outermost_.end() ? nullptr : it->second;
}

void SceneBuilder::begin(const SceneDocument& doc, GameObject* holder) {
  // The scope keeps a pointer to doc, and the pending list points at its component specs, so doc
  // must outlive the last buildSome call.
  outer_ = Scope{&doc, {}, {}};
  outer_.objects.reserve(doc.objects.size());
  phase_ = Phase::Create;
  next_ = 0;
  holder_ = holder ? holder->ref() : Ref<GameObject>();
  roots_.clear();
}

// The file's own objects are made first, then their components, then their fields read, each a
// budget at a time, in the order of a build in one go.
// Prefab instances are built whole as they are made: they are small, and their ids are theirs.
bool SceneBuilder::buildSome(size_t budget) {
  // Pushed anew for each slice and popped at its end, so that the ids read in between resolve
  // against this document.
  scopes_.push_back(&outer_);
  while (budget > 0 && phase_ != Phase::Done) {
    if (phase_ == Phase::Create) {
      // The budget counts objects in the first two phases and components in the third. With 3
      // objects and a budget of 4, one call creates all three and adds the components of the
      // first. An empty phase costs nothing and is passed through.
      size_t n = std::min(outer_.doc->objects.size() - next_, budget);
      createObjects(outer_, next_, next_ + n, holder_.get());
      budget -= n;
      next_ += n;
      if (next_ == outer_.doc->objects.size()) phase_ = Phase::Components, next_ = 0;
    } else if (phase_ == Phase::Components) {
      size_t n = std::min(outer_.doc->objects.size() - next_, budget);
      addComponents(outer_, next_, next_ + n);
      budget -= n;
      next_ += n;
      if (next_ == outer_.doc->objects.size()) phase_ = Phase::Read, next_ = 0;
    } else {
      size_t n = std::min(outer_.pending.size() - next_, budget);
      readFields(outer_, next_, next_ + n);
      budget -= n;
      next_ += n;
      if (next_ == outer_.pending.size()) {
        // Done in one step outside the budget, once the last field is read.
        wireParents(outer_, &roots_);
        // Kept apart for objectFor, which therefore finds nothing of a document until its build is
        // complete.
        outermost_ = outer_.objects;
        phase_ = Phase::Done;
      }
    }
  }
  scopes_.pop_back();
  return phase_ == Phase::Done;
}

// One document (the scene, or one prefab instance inside it) has an id space of its own. Every
// object and component of it exists before any field is read, so references may point anywhere.
GameObject* SceneBuilder::buildScope(const SceneDocument& doc, std::vector<GameObject*>* roots) {
  Scope scope{&doc, {}, {}};
  scopes_.push_back(&scope);
  createObjects(scope, 0, doc.objects.size(), nullptr);
  addComponents(scope, 0, doc.objects.size());
  readFields(scope, 0, scope.pending.size());
  GameObject* root = wireParents(scope, roots);
  scopes_.pop_back();
  return root;
}

void SceneBuilder::createObjects(Scope& scope, size_t from, size_t to, GameObject* holder) {
  for (size_t i = from; i < to; ++i) {
    const ObjectSpec& spec = scope.doc->objects[i];
    GameObject& go = createObject(spec);
    scope.objects[spec.id] = &go;
    // A holder gathers the objects while the build is spread over several calls. Those without a
    // parent in the document stay under it.
    if (holder) go.transform().setParent(&holder->transform(), false);
  }
}

void SceneBuilder::addComponents(Scope& scope, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    const ObjectSpec& spec = scope.doc->objects[i];
    GameObject& go = *scope.objects[spec.id];
    for (auto& comp : spec.components) {
      Component& c = comp.type->create(go);
      c.setEnabled(comp.enabled);
      // Fields are not read yet, since they may refer to objects or components that come later in
      // the document.
      scope.pending.push_back({&c, &comp});
    }
  }
}

void SceneBuilder::readFields(Scope& scope, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    const Pending& p = scope.pending[i];
    for (auto& f : p.spec->fields) {
      // Remembered so that an error raised from inside read is reported at this field.
      path = f.path;
      f.field->read(*p.component, f.value, *this);
    }
  }
  path.clear();
}

GameObject* SceneBuilder::wireParents(Scope& scope, std::vector<GameObject*>* roots) {
  for (auto& spec : scope.doc->objects) {
    GameObject& go = *scope.objects[spec.id];
    if (spec.parent) go.transform().setParent(&scope.objects[*spec.parent]->transform(), false);
    else if (roots) roots->push_back(&go);
  }
  const SceneDocument& doc = *scope.doc;
  // A negative index means the document names no single root.
  return doc.rootIndex >= 0 ? scope.objects[doc.objects[static_cast<size_t>(doc.rootIndex)].id] : nullptr;
}

GameObject& SceneBuilder::createObject(const ObjectSpec& spec) {
  // An instance yields the root of the prefab's own scope. Its inner objects are unknown to the
  // outer scope, so outer ids cannot reach them.
  GameObject* go = spec.prefab ? buildScope(*spec.prefab, nullptr) : nullptr;
  if (!go) {
    go = &world_.createDormant(spec.name.value_or("GameObject"));
    // Nested prefabs pass through here too, so discard covers their objects as well.
    created_.push_back(go->ref());
  }
  // Only values present in the spec are applied, so a prefab instance keeps the prefab's own name,
  // tag or position wherever the outer document is silent.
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
  // Null is a valid way to say "no object" and raises no error.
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
  // Externals belong to the outermost document alone. Inside a nested prefab, an id 7 that is not
  // found there must not pick up an unrelated external 7.
  if (scopes_.size() <= 1) {
    if (auto it = externals_.find(key); it != externals_.end() && it->second) return it->second.get();
  }
  error(danglingIdMessage(id.get<long long>()));
  return nullptr;
}

// The builder only reads, so it has no ids to hand out.
nlohmann::json SceneBuilder::idOf(const GameObject*) { return nullptr; }

void SceneBuilder::checkPrefab(const std::string& prefabPath) {
  if (auto problem = PrefabLibrary::pathProblem(prefabPath); !problem.empty()) return error(problem);
  auto entry = prefabs_.get(prefabPath);
  if (auto problem = PrefabLibrary::entryProblem(prefabPath, *entry); !problem.empty()) error(problem);
}

void SceneBuilder::error(const std::string& message) {
  // Names the document being read, so a bad field in a nested prefab points at the prefab's file
  // rather than the scene's.
  std::string file = scopes_.empty() ? std::string() : scopes_.back()->doc->file;
  errors_.push_back({file, path, message});
}

}  // namespace engine
