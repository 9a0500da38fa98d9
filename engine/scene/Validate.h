#pragma once

#include <filesystem>
#include <iosfwd>

#include "engine/scene/SceneError.h"

namespace engine {

/// What checking an assets folder found.
struct ValidationReport {
  int scenes = 0;
  int prefabs = 0;
  SceneErrors errors;
};

/// Loads and checks every scene of the build list and every prefab file under root/prefabs,
/// building each into a scratch world and throwing it away; nothing of the game runs.
ValidationReport validateAssets(const std::filesystem::path& root);

/// validateAssets, written to out: one line per error, then a summary. Returns the exit code,
/// 0 when everything is valid and 1 otherwise.
int validateAll(const std::filesystem::path& root, std::ostream& out);

/// validateAssets, then the record of every scene of the build list and every prefab that
/// passed, written to file (ValidatedContent), so that loads of those files as they are skip the
/// check. One line to out; a file that cannot be written goes to err. Returns the number of
/// files recorded, or -1 when the record could not be written.
int recordValidatedContent(const std::filesystem::path& root, const std::filesystem::path& file, std::ostream& out,
                           std::ostream& err);

}  // namespace engine
