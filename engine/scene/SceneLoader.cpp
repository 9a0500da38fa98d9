/*
 * Runs scene loading from start to end within one call, for callers that can block. Reading and
 * checking go through ScenePreparation and replacing the world's objects through SceneSwitch, the
 * same classes an asynchronous load steps through piece by piece.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Capabilities.h"
#include "engine/core/World.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/ScenePreparation.h"
#include "engine/scene/SceneSwitch.h"
#include "engine/scene/SceneValidator.h"

namespace engine {

PreparedScene prepareScene(const std::filesystem::path& file, const std::string& display, const FileReader& reader,
                           PrefabLibrary& prefabs, const std::function<void(float)>& onProgress) {
  ScenePreparation preparation(file, display, reader, prefabs, onProgress);
  // Has to be set before the stepping starts, since the warm stage picks its path by it.
  if constexpr (kThreadsAvailable) preparation.makeValuesBeside();
  while (!preparation.step()) {
  }
  return std::move(preparation.result());
}

SceneErrors switchScene(World& world, PrefabLibrary& prefabs, const SceneDocument& doc,
                        const std::function<void()>& onSwitched) {
  SceneSwitch change(world, prefabs, doc);
  return change.finish(onSwitched);
}

SceneErrors buildAndDiscard(World& world, PrefabLibrary& prefabs, const SceneDocument& doc) {
  SceneBuilder builder(world, prefabs);
  builder.build(doc);
  // The builder keeps its errors after the objects are gone, so they can still be returned.
  builder.discard();
  return builder.errors();
}

}  // namespace engine
