#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/nav/AgentCrowd.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshHit.h"

class dtNavMesh;

namespace engine {

class NavMeshInstance;
class NavMeshSource;

/// What the last bake did.
struct NavMeshBakeReport {
  bool ok = false;
  bool fromCache = false;
  /// Taken from the meshes baked with the build (fromCache is true as well).
  bool bakedAhead = false;
  double milliseconds = 0;
  int polygons = 0;
  uint64_t hash = 0;
  std::string error;
};

/// A world's navigation: the mesh baked from its NavMeshSource boxes (`world.service<...>()`),
/// the crowd of its agents and nearest-point queries. The mesh is baked when first needed after
/// the sources changed (so once per scene load), and taken from the cache when a mesh of the same
/// input was baked before. Agents step in afterUpdate, with the frame's scaled time.
class NavigationWorld : public WorldSystem {
 public:
  explicit NavigationWorld(World& world);
  ~NavigationWorld() override;

  /// Bake settings; changing them marks the mesh for a new bake.
  const NavMeshBuildSettings& settings() const { return settings_; }
  void setSettings(const NavMeshBuildSettings& settings);
  /// Where baked meshes are kept (NavMeshCache::defaultDir() unless set; empty: no cache).
  void setCacheDir(std::filesystem::path dir) { cache_ = NavMeshCache(std::move(dir)); }
  const std::filesystem::path& cacheDir() const { return cache_.dir(); }
  /// Meshes baked with the build, read before the cache and never written
  /// (NavMeshCache::defaultBakedDir() unless set; empty: none).
  void setBakedDir(std::filesystem::path dir) { baked_ = NavMeshCache(std::move(dir)); }
  const std::filesystem::path& bakedDir() const { return baked_.dir(); }
  /// When false, changed sources wait for an explicit bake().
  bool autoBake = true;

  /// Bakes now from every enabled source: nothing to do when the input is that of the current
  /// mesh, the mesh baked with the build or the cached one when there is one, else a Recast
  /// bake (logged in one line, then stored in the cache).
  /// A failed bake is logged and keeps the previous mesh; no walkable ground means no mesh.
  bool bake();
  /// Drops the mesh; agents leave it until the next bake.
  void clear();
  /// Bakes if the sources changed since the last bake (and autoBake is on); true with a mesh.
  bool ensureMesh();
  bool hasMesh() const { return mesh_ != nullptr; }
  const NavMeshBakeReport& lastBake() const { return lastBake_; }
  /// The bake input made of the enabled sources, as bake() would see it.
  NavMeshGeometry collectGeometry() const;

  /// The nearest mesh point within maxDistance of point over the areas in areaMask (-1: all).
  NavMeshHit samplePosition(Vector3 point, float maxDistance, int areaMask = -1);

  AgentCrowd& crowd() { return crowd_; }
  /// The Detour mesh (for tools and benchmarks), nullptr without a mesh.
  dtNavMesh* detourMesh() const;
  const NavMeshInstance* mesh() const { return mesh_.get(); }

  void addSource(NavMeshSource& source);
  void removeSource(NavMeshSource& source);
  size_t sourceCount() const { return sources_.size(); }

  void afterUpdate(World& world) override;

 private:
  bool loadStored(const NavMeshCache& from, uint64_t hash);
  /// from: the folder the data was read from, nullptr for a fresh bake.
  bool install(NavMeshData data, uint64_t hash, const NavMeshCache* from);
  bool fail(const std::string& why);

  World& world_;
  NavMeshBuildSettings settings_;
  NavMeshCache cache_;
  NavMeshCache baked_{NavMeshCache::defaultBakedDir()};
  std::vector<NavMeshSource*> sources_;
  bool dirty_ = false;
  std::unique_ptr<NavMeshInstance> mesh_;
  uint64_t meshHash_ = 0;
  NavMeshBakeReport lastBake_;
  AgentCrowd crowd_;
};

}  // namespace engine
