/*
 * Creates live objects from a prefab or from an existing object. A prefab's document comes ready
 * from the library, while an original is written to JSON and validated like a file before it is
 * built. Both ways then meet in place, which either discards everything built or positions the
 * root and wakes it.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneValidator.h"
#include "engine/scene/SceneWriter.h"

namespace engine {
namespace {

void logFailure(const std::string& what, const SceneErrors& errors) {
  Debug::LogError("Scene: instantiate " + what + " failed");
  logSceneErrors(errors);
}

GameObject* place(SceneBuilder& builder, GameObject* root, Vector3 position, Quaternion rotation, Transform* parent,
                  const std::string& what) {
  // Errors from reading fields only show after the build, when objects already exist, so they have
  // to be discarded here.
  if (!builder.ok() || !root) {
    builder.discard();
    logFailure(what, builder.errors());
    return nullptr;
  }
  Transform& t = root->transform();
  // Parented before it is placed, because the given position and rotation are in world space.
  // Waking comes last, so Awake already sees the final parent and placement.
  if (parent) t.setParent(parent, false);
  t.setPosition(position);
  t.setRotation(rotation);
  builder.wake({root});
  return root;
}

KnownObject knownFrom(const GameObject& go) {
  KnownObject k{go.name(), {}};
  for (auto& c : go.components()) k.components.push_back(c->typeInfo());
  return k;
}

}  // namespace

GameObject* instantiate(const PrefabRef& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  std::string what = "of prefab '" + prefab.path + "'";
  World* world = parent ? &parent->gameObject().world() : World::current();
  if (!world || prefab.empty()) {
    Debug::LogError(std::string("Scene: instantiate: ") + (world ? "no prefab given" : "no world to create it in"));
    return nullptr;
  }
  PrefabLibrary& prefabs = world->service<SceneManager>().prefabs();
  std::string problem = PrefabLibrary::pathProblem(prefab.path);
  // A bad path is never looked up. The entry is null only when problem is already set, so the code
  // after the check below can rely on both the entry and its document.
  auto entry = problem.empty() ? prefabs.get(prefab.path) : nullptr;
  if (entry) problem = PrefabLibrary::entryProblem(prefab.path, *entry);
  if (!problem.empty()) {
    SceneErrors errors{{"", "", problem}};
    if (entry) errors.insert(errors.end(), entry->errors.begin(), entry->errors.end());
    logFailure(what, errors);
    return nullptr;
  }
  const SceneDocument& doc = *entry->document;
  SceneBuilder builder(*world, prefabs);
  builder.build(doc);
  GameObject* root = builder.objectFor(doc.objects[static_cast<size_t>(doc.rootIndex)].id);
  return place(builder, root, position, rotation, parent, what);
}

GameObject* instantiate(GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  std::string what = "of '" + original.name() + "'";
  World& world = original.world();
  SceneWriter writer("copy of '" + original.name() + "'");
  SceneFile file;
  file.file = "copy of '" + original.name() + "'";
  file.json = writer.write(original);
  if (!writer.errors().empty()) {
    logFailure(what, writer.errors());
    return nullptr;
  }
  ValidateOptions options;
  // Externals are objects that the original refers to outside its own subtree. The validator is
  // told their names and component types; those destroyed meanwhile are left out.
  for (auto& [id, ref] : writer.externals())
    if (GameObject* go = ref.get()) options.externals.emplace(id, knownFrom(*go));
  PrefabLibrary& prefabs = world.service<SceneManager>().prefabs();
  SceneErrors errors;
  auto doc = SceneValidator(prefabs, std::move(options)).prepare(file, errors);
  if (!doc) {
    logFailure(what, errors);
    return nullptr;
  }
  SceneBuilder builder(world, prefabs);
  // Has to come before build, which resolves the references while it reads the fields.
  builder.setExternals(writer.externals());
  auto roots = builder.build(*doc);
  return place(builder, roots.empty() ? nullptr : roots.front(), position, rotation, parent, what);
}

}  // namespace engine
