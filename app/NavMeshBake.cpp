/*
 * Loads each scene of the build list in turn, bakes its navigation mesh into the given folder and
 * notes which mesh files are in use. A scene that fails is reported and counted, and the loop goes
 * on to the next. Old meshes are removed only after a run without failures, and the record of
 * checked content is written last. The exit code is 0 only if no step failed.
 */
#include "app/NavMeshBake.h"

#include <set>
#include <string>

#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/platform/AppConfig.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ValidatedContent.h"
#include "engine/scene/Validate.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Meshes of earlier content would otherwise ship with the game for ever.
void removeUnused(const fs::path& folder, const std::set<fs::path>& used, std::ostream& out) {
  // Errors are passed over: a folder that cannot be read or a file that cannot be deleted does not
  // fail the bake.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const fs::path& file = entry.path();
    // rfind with position 0 tests for a prefix, so other files in the folder are left alone. The
    // paths in used are compared by spelling, not by the file they lead to, so they must be built
    // from this same folder.
    if (file.filename().string().rfind("navmesh-", 0) != 0 || used.count(file)) continue;
    if (fs::remove(file, ec)) out << "bake-navmesh: removed " << file.filename().string() << ", no scene uses it\n";
  }
}

}  // namespace

int bakeNavMeshes(const fs::path& folder, std::ostream& out, std::ostream& err) {
  // A launch of its own, with a store in memory: baking never touches the player's progress.
  engine::Runtime runtime;
  engine::MemorySettingsStore store;
  engine::setSettings(&store);
  // The animator folder and the app configuration are set before the loop, so they are in place
  // when the first scene loads.
  engine::AnimatorControllerLibrary::instance().setDirectory(engine::assetsRoot() / "animators");
  engine::installAppConfig(engine::assetsRoot() / "config" / "app.json");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    err << "bake-navmesh: cannot create " << folder.string() << ": " << ec.message() << "\n";
    return 1;
  }
  std::set<fs::path> used;
  int failures = 0;
  engine::SceneErrors listErrors;
  engine::BuildList list = engine::BuildList::load(engine::assetsRoot(), listErrors);
  for (auto& text : engine::errorTexts(listErrors)) err << "bake-navmesh: " << text << "\n";
  // Without a sound list it is unknown which scenes exist, so nothing is baked or removed.
  if (!listErrors.empty()) return 1;
  for (const engine::BuildEntry& entry : list.entries()) {
    // A new world for each scene, so objects and navigation sources of one cannot end up in the
    // mesh of the next.
    engine::World world;
    auto& nav = world.service<engine::NavigationWorld>();
    nav.setCacheDir(folder);
    nav.setBakedDir({});
    // The bake is left to the explicit call below, where a failure can be reported and counted.
    nav.autoBake = false;
    if (auto errors = world.service<engine::SceneManager>().loadSceneNow(entry.index); !errors.empty()) {
      for (auto& text : engine::errorTexts(errors)) err << "bake-navmesh: " << text << "\n";
      ++failures;
      continue;
    }
    // A scene with nothing to bake from is no failure; it just gets no file.
    if (nav.sourceCount() == 0) continue;
    if (!nav.bake()) {
      err << "bake-navmesh: scene \"" << entry.name << "\": " << nav.lastBake().error << "\n";
      ++failures;
      continue;
    }
    const engine::NavMeshBakeReport& r = nav.lastBake();
    // The file is found by the bake's hash, so scenes with an equal hash share one file and used
    // holds it once.
    fs::path file = engine::NavMeshCache(folder).fileFor(r.hash);
    used.insert(file);
    out << "bake-navmesh: scene \"" << entry.name << "\": " << nav.sourceCount() << " sources, " << r.polygons
        << " polygons, " << (r.fromCache ? "up to date" : "baked in " + std::to_string(static_cast<int>(r.milliseconds)) + " ms")
        << ": " << file.string() << "\n";
  }
  // A scene that failed never added its file to used, so cleaning up after a failure could delete
  // a mesh that is still needed.
  if (failures == 0) removeUnused(folder, used, out);
  // The record of checked content ships beside the meshes, so shipped scenes load unchecked.
  if (engine::recordValidatedContent(engine::assetsRoot(), folder / engine::ValidatedContent::kFileName, out, err) < 0)
    ++failures;
  return failures == 0 ? 0 : 1;
}

}  // namespace app
