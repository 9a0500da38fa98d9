/*
 * Turns the start options into a loaded scene or a content check; both paths set the assets root
 * first, because what follows depends on it.
 */
#include "app/StartScene.h"

#include <algorithm>
#include <charconv>

#include "app/ContentCheck.h"

#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Validate.h"

namespace app {

namespace {

void pointAtAssets(const AppOptions& o) {
  if (!o.assetsDir.empty()) engine::setAssetsRoot(o.assetsDir);
}

}  // namespace

bool loadStartScene(engine::World& world, const AppOptions& o) {
  pointAtAssets(o);
  auto& scenes = world.service<engine::SceneManager>();
  std::string scene = o.scene.empty() ? "0" : o.scene;
  int index = 0;
  auto [ptr, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
  // Only text that parses to its last character is an index: "12" is index 12, but "3rd" stops at
  // the r and goes by name, as does a number too large for int.
  bool isIndex = ec == std::errc() && ptr == scene.data() + scene.size();
  engine::SceneErrors errors = isIndex ? scenes.loadSceneNow(index) : scenes.loadSceneNow(scene);
  if (errors.empty()) return true;
  // The scene layer has logged each problem with its file and JSON path.
  std::fprintf(stderr, "stickcity: cannot start in scene %s\n", scene.c_str());
  for (auto& text : engine::errorTexts(errors)) std::fprintf(stderr, "  %s\n", text.c_str());
  return false;
}

int validateShippedContent(const AppOptions& o, std::ostream& out, std::ostream&) {
  pointAtAssets(o);
  int scenes = engine::validateAll(engine::assetsRoot(), out);
  int rest = checkAnimatorsAndConfig(engine::assetsRoot(), out);
  // Both checks have run by now, so a problem in the first never hides those of the second.
  return std::max(scenes, rest);
}

}  // namespace app
