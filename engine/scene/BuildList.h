#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneError.h"

namespace engine {

/// One scene the game can load: its build index, its name and its file inside scenes/.
struct BuildEntry {
  int index = 0;
  std::string name;
  std::string file;
};

/// The scenes of the game, from scenes/build.json: {"scenes": [{"index", "name", "file"}]}.
/// Indices run from 0 without gaps; names are unique.
class BuildList {
 public:
  /// Reads root/scenes/build.json. A list with any error is empty, its problems in errors.
  static BuildList load(const std::filesystem::path& root, SceneErrors& errors);
  /// Parses the text of a build list shown as display in messages.
  static BuildList parse(const std::string& text, const std::string& display, SceneErrors& errors);

  const BuildEntry* find(int index) const;
  const BuildEntry* find(std::string_view name) const;
  int count() const { return static_cast<int>(entries_.size()); }
  /// Entries by index.
  const std::vector<BuildEntry>& entries() const { return entries_; }

 private:
  std::vector<BuildEntry> entries_;
};

}  // namespace engine
