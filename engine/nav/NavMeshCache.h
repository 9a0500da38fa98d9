#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/nav/NavMeshData.h"

namespace engine {

/// Baked meshes on disk, one file per input hash. A file that is missing, truncated, for another
/// hash or with a wrong checksum is a miss (logged when it was damaged), never a crash.
class NavMeshCache {
 public:
  /// Keeps at most this many meshes; the oldest are removed after a store.
  static constexpr int kMaxFiles = 8;

  /// $XDG_CACHE_HOME/stickcity/navmesh, else $HOME/.cache/stickcity/navmesh.
  static std::filesystem::path defaultDir();
  /// The meshes baked with the build (`stickcity bake-navmesh`): "navmesh" next to the program,
  /// unless a platform placed them elsewhere (setDefaultBakedDir).
  static std::filesystem::path defaultBakedDir();
  /// Where worlds made from now on look for the meshes baked with the build; empty: next to the
  /// program again. For platforms without a program file (the browser's packaged files).
  static void setDefaultBakedDir(std::filesystem::path dir);

  /// An empty folder disables the cache.
  explicit NavMeshCache(std::filesystem::path dir = defaultDir()) : dir_(std::move(dir)) {}

  const std::filesystem::path& dir() const { return dir_; }
  bool enabled() const { return !dir_.empty(); }
  std::filesystem::path fileFor(uint64_t hash) const;

  /// The mesh stored for hash, or empty data on a miss.
  NavMeshData load(uint64_t hash) const;
  /// Writes the mesh for hash (atomically: a temporary file renamed into place). A failure is
  /// logged and leaves the cache as it was.
  bool store(uint64_t hash, const NavMeshData& data) const;

 private:
  void prune() const;
  std::filesystem::path dir_;
};

}  // namespace engine
