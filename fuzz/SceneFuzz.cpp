// Scene and prefab files: read, checked against the registered components, built into a scratch
// world and thrown away, as `validate` and scene loading do.
#include "engine/core/World.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneValidator.h"
#include "fuzz/FuzzDriver.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::PrefabLibrary prefabs(engine::assetsRoot());
  static engine::World scratch;
  engine::SceneFile file = engine::SceneFile::parse(fuzzsupport::text(data, size), "fuzz.json");
  if (!file.json) return 0;
  for (bool prefab : {false, true}) {
    engine::ValidateOptions options;
    options.isPrefab = prefab;
    engine::SceneErrors errors;
    engine::SceneValidator validator(prefabs, options);
    auto document = validator.prepare(file, errors);
    if (document) engine::buildAndDiscard(scratch, prefabs, *document);
  }
  return 0;
}
