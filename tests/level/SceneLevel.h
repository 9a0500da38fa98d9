#pragma once

#include <string>
#include <vector>

#include "engine/scene/SceneError.h"
#include "tests/level/LevelHandles.h"

namespace leveltest {

inline constexpr int kLevelScene = 5;

/// The shipped level scene (build index 5), loaded through the scene manager from the
/// repository's assets, with the handles found through the level controller's own references.
struct SceneLevel : LevelHandles {
  explicit SceneLevel(engine::World& world);

  /// Every load error (none for a sound scene).
  std::vector<std::string> errors;
  engine::GameObject* find(const std::string& name) const;
  /// Clicks the named button of the scene as a player would.
  void click(const std::string& buttonName) const;
  /// Fills the handles again, after the scene was loaded anew.
  void refresh();
};

}  // namespace leveltest
