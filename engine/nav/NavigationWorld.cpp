/*
 * Turns the registered source boxes into one navigation mesh and keeps the agent crowd on it.
 * Source and settings changes only set dirty_; the next ensureMesh(), from a query or from
 * afterUpdate, does the work through bake(). That hashes the collected input and tries the current
 * mesh, the meshes baked ahead, the cache and finally a Recast bake. New meshes go in through
 * install(). The crowd is given a raw pointer, so it is detached before a mesh is replaced or
 * dropped.
 */
#include "engine/nav/NavigationWorld.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshInstance.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {
namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

NavigationWorld::NavigationWorld(World& world) : world_(world) {}

// Members are destroyed after this body, so the crowd lets go while the mesh still exists.
NavigationWorld::~NavigationWorld() { crowd_.setMesh(nullptr); }

void NavigationWorld::setSettings(const NavMeshBuildSettings& settings) {
  if (settings == settings_) return;
  settings_ = settings;
  dirty_ = true;
}

void NavigationWorld::addSource(NavMeshSource& source) {
  // Adding a source twice keeps one entry, so its box is not baked twice.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
  dirty_ = true;
}

void NavigationWorld::removeSource(NavMeshSource& source) {
  auto it = std::find(sources_.begin(), sources_.end(), &source);
  if (it == sources_.end()) return;
  sources_.erase(it);
  dirty_ = true;
}

// Sources go in a canonical order (by what they are, not when they were enabled), so switching
// one off and on again gives the same input hash and finds the cached mesh.
NavMeshGeometry NavigationWorld::collectGeometry() const {
  using Key = std::array<float, 24>;
  std::vector<std::pair<Key, const NavMeshSource*>> keyed;
  keyed.reserve(sources_.size());
  for (const NavMeshSource* s : sources_) {
    Key k{};
    Matrix4 m = s->transform().localToWorldMatrix();
    std::copy(std::begin(m.m), std::end(m.m), k.begin());
    k[16] = s->center.x, k[17] = s->center.y, k[18] = s->center.z;
    k[19] = s->size.x, k[20] = s->size.y, k[21] = s->size.z;
    k[22] = s->walkable ? 1.0f : 0.0f;
    k[23] = static_cast<float>(s->area);
    keyed.emplace_back(k, s);
  }
  // Compares keys only, never the pointers, whose order can change between runs. Sources with
  // equal keys describe the same box, so their mutual order does not matter.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  NavMeshGeometry g;
  for (const auto& [key, s] : keyed) s->appendTo(g, settings_.agentMaxSlope);
  return g;
}

bool NavigationWorld::ensureMesh() {
  // With autoBake off, an outdated mesh still counts as a mesh and queries go on using it.
  if (dirty_ && autoBake) bake();
  return mesh_ != nullptr;
}

bool NavigationWorld::bake() {
  auto start = std::chrono::steady_clock::now();
  // Cleared before the work, so a failed bake is not repeated each frame by afterUpdate; it waits
  // for another change or an explicit bake().
  dirty_ = false;
  NavMeshGeometry g = collectGeometry();
  if (!g.hasWalkableGround()) {
    if (!g.obstacles.empty())
      Debug::LogWarning("NavMesh: " + std::to_string(g.obstacles.size()) +
                        " obstacle boxes but no walkable ground; no navigation mesh");
    clear();
    lastBake_ = {};
    lastBake_.error = "no walkable ground";
    return false;
  }
  uint64_t hash = g.hash(settings_);
  // Reached, for example, when a source is switched off and on between two checks: dirty_ was set
  // but the hash is unchanged. lastBake_ keeps its earlier report.
  if (mesh_ && hash == meshHash_) return true;
  lastBake_ = {};
  lastBake_.hash = hash;
  bool ok = loadStored(baked_, hash);
  lastBake_.bakedAhead = ok;
  // Also tried when a mesh baked ahead exists but install() refused it.
  if (!ok) ok = loadStored(cache_, hash);
  if (!ok) {
    NavMeshBaker::Result r = NavMeshBaker::bake(g, settings_);
    if (r.data.empty()) return fail(r.error);
    // Must come before install(), which takes the data away.
    cache_.store(hash, r.data);
    ok = install(std::move(r.data), hash, nullptr);
  }
  lastBake_.milliseconds = millisecondsSince(start);
  // A bake at run time costs a player up to a second; say so, as the build should have done it.
  if (ok && !lastBake_.fromCache)
    Debug::Log("NavMesh: no mesh baked ahead for these " + std::to_string(sources_.size()) + " sources; baked in " +
               std::to_string(static_cast<int>(lastBake_.milliseconds + 0.5)) + " ms");
  return ok;
}

bool NavigationWorld::loadStored(const NavMeshCache& from, uint64_t hash) {
  NavMeshData stored = from.load(hash);
  // Empty data counts as a miss, and bake() moves on to its next choice.
  return !stored.empty() && install(std::move(stored), hash, &from);
}

bool NavigationWorld::install(NavMeshData data, uint64_t hash, const NavMeshCache* from) {
  const bool fromCache = from != nullptr;
  std::string error;
  // Created before anything is replaced, so refused data leaves the current mesh in use.
  std::unique_ptr<NavMeshInstance> instance = NavMeshInstance::create(std::move(data), error);
  if (!instance) {
    // Only a warning here, since bake() can still make the mesh itself; a refused fresh bake has
    // no fallback and goes to fail().
    if (fromCache) {
      Debug::LogWarning("NavMesh cache: " + from->fileFor(hash).string() + " unusable (" + error + "); baking again");
      return false;
    }
    return fail(error);
  }
  // Detach first: the assignment below destroys the old mesh.
  crowd_.setMesh(nullptr);
  mesh_ = std::move(instance);
  meshHash_ = hash;
  crowd_.setMesh(mesh_.get());
  lastBake_.ok = true;
  lastBake_.fromCache = fromCache;
  lastBake_.polygons = mesh_->polygonCount();
  return true;
}

// Leaves mesh_ and meshHash_ as they were, so the two still match.
bool NavigationWorld::fail(const std::string& why) {
  Debug::LogError("NavMesh: bake of " + std::to_string(sources_.size()) + " sources failed: " + why +
                  (mesh_ ? "; keeping the previous mesh" : ""));
  lastBake_.ok = false;
  lastBake_.error = why;
  return false;
}

// Does not set dirty_: ensureMesh() stays false until a source or setting changes or bake() is
// called.
void NavigationWorld::clear() {
  crowd_.setMesh(nullptr);
  mesh_.reset();
  meshHash_ = 0;
}

NavMeshHit NavigationWorld::samplePosition(Vector3 point, float maxDistance, int areaMask) {
  if (!ensureMesh()) {
    NavMeshHit miss;
    miss.position = point;
    return miss;
  }
  return mesh_->samplePosition(point, maxDistance, areaMask);
}

dtNavMesh* NavigationWorld::detourMesh() const { return mesh_ ? mesh_->detourMesh() : nullptr; }

void NavigationWorld::afterUpdate(World& world) {
  // Runs first so agents step on the new mesh in the same frame; the crowd is updated even without
  // one.
  ensureMesh();
  crowd_.update(world.clock().deltaTime);
}

}  // namespace engine
