/*
 * Passes scene calls to the SceneManager that is current at the moment of the call, with a
 * fallback result when there is none. The loads look it up through manager(), which logs what
 * could not be done; the queries ask SceneManager::current() themselves and return their fallback
 * without a log line.
 */
#include "engine/scene/Scenes.h"

#include "engine/core/Debug.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

// what must read as the end of the sentence: "load scene 3 into" logs "Scene: no world to load
// scene 3 into".
SceneManager* manager(const std::string& what) {
  SceneManager* m = SceneManager::current();
  if (!m) Debug::LogError("Scene: no world to " + what);
  return m;
}

// The first two fields stay empty because no scene file was reached.
SceneErrors noWorld(const std::string& what) { return {{"", "", "no world to " + what}}; }

}  // namespace

SceneErrors loadScene(int index) {
  std::string what = "load scene " + std::to_string(index) + " into";
  auto* m = manager(what);
  return m ? m->loadScene(index) : noWorld(what);
}

SceneErrors loadScene(std::string_view name) {
  std::string what = "load scene '" + std::string(name) + "' into";
  auto* m = manager(what);
  return m ? m->loadScene(name) : noWorld(what);
}

AsyncOperation loadSceneAsync(int index) {
  auto* m = manager("load scene " + std::to_string(index) + " into");
  return m ? m->loadSceneAsync(index) : AsyncOperation();
}

AsyncOperation loadSceneAsync(std::string_view name) {
  auto* m = manager("load scene '" + std::string(name) + "' into");
  return m ? m->loadSceneAsync(name) : AsyncOperation();
}

int activeSceneIndex() {
  auto* m = SceneManager::current();
  return m ? m->activeSceneIndex() : -1;
}

std::string activeSceneName() {
  auto* m = SceneManager::current();
  return m ? m->activeSceneName() : std::string();
}

int sceneCount() {
  auto* m = SceneManager::current();
  return m ? m->sceneCount() : 0;
}

}  // namespace engine
