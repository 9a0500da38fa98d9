#include "engine/scene/SceneSwitch.h"

#include <cstdint>

#include "engine/core/World.h"

namespace engine {

SceneSwitch::SceneSwitch(World& world, PrefabLibrary& prefabs, const SceneDocument& doc)
    : world_(world), builder_(world, prefabs) {
  GameObject& holder = world.createDormant("(scene being loaded)");
  holder.setActive(false);  // what is built is out of reach of find() and tags until it wakes
  world.dontDestroyOnLoad(holder);
  holder_ = holder.ref();
  builder_.begin(doc, &holder);
}

SceneSwitch::~SceneSwitch() {
  if (!finished_) discard();
}

bool SceneSwitch::build(size_t budget) {
  ++calls_;
  built_ = builder_.buildSome(budget) || !builder_.ok();
  return built_;
}

void SceneSwitch::discard() {
  // Through handles only: when the world closed first, they read empty and nothing is touched.
  builder_.discard();
  if (GameObject* h = holder_.get()) world_.destroyImmediate(*h);
}

SceneErrors SceneSwitch::finish(const std::function<void()>& onSwitched) {
  if (builder_.ok()) builder_.buildSome(SIZE_MAX);
  finished_ = true;
  if (!builder_.ok()) {
    discard();
    return builder_.errors();
  }
  const std::vector<GameObject*>& roots = builder_.roots();
  world_.unloadSceneObjects();
  for (GameObject* r : roots) r->transform().setParent(nullptr, false);
  if (GameObject* h = holder_.get()) world_.destroyImmediate(*h);
  if (onSwitched) onSwitched();
  builder_.wake(roots);
  return {};
}

}  // namespace engine
