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
  /// When false, changed sources wait for an explicit bake().
  bool autoBake = true;

  /// Bakes now from every enabled source: nothing to do when the input is that of the current
  /// mesh, the cached mesh when there is one, else a Recast bake (then stored in the cache).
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
  bool install(NavMeshData data, uint64_t hash, bool fromCache);
  bool fail(const std::string& why);

  World& world_;
  NavMeshBuildSettings settings_;
  NavMeshCache cache_;
  std::vector<NavMeshSource*> sources_;
  bool dirty_ = false;
  std::unique_ptr<NavMeshInstance> mesh_;
  uint64_t meshHash_ = 0;
  NavMeshBakeReport lastBake_;
  AgentCrowd crowd_;
};

}  // namespace engine
