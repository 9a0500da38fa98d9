#pragma once

#include <filesystem>
#include <ostream>

namespace app {

/// Loads every scene of the build list under assetsRoot() and writes the navigation mesh of each
/// one with navigation sources into folder (a mesh already there and sound is kept), then
/// removes the meshes there that no scene uses any more. One line per mesh goes to out,
/// problems to err. Returns 0 when every scene loaded and baked, 1 otherwise.
int bakeNavMeshes(const std::filesystem::path& folder, std::ostream& out, std::ostream& err);

}  // namespace app
