#include "engine/nav/NavMeshInstance.h"

#include "engine/nav/DetourHandles.h"

namespace engine {
namespace {
using namespace navdetail;
constexpr int kQueryNodes = 4096;

// The build bakes meshes on the desktop and the browser build (32-bit) reads the same files: a
// tile holds no pointers, only these records, so they must keep one size on every platform.
static_assert(sizeof(dtPolyRef) == 4, "baked tiles hold 32-bit polygon references");
static_assert(sizeof(dtMeshHeader) == 100 && sizeof(dtPoly) == 32 && sizeof(dtPolyDetail) == 12 &&
                  sizeof(dtLink) == 12 && sizeof(dtBVNode) == 16 && sizeof(dtOffMeshConnection) == 36,
              "the layout of a baked tile differs from the one the shipped meshes were baked in");

int countPolygons(const dtNavMesh& mesh) {
  int n = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* t = mesh.getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

}  // namespace

std::unique_ptr<NavMeshInstance> NavMeshInstance::create(NavMeshData data, std::string& error) {
  if (data.empty()) {
    error = "no mesh data";
    return nullptr;
  }
  NavMeshPtr mesh(dtAllocNavMesh());
  NavMeshQueryPtr query(dtAllocNavMeshQuery());
  if (!mesh || !query) {
    error = "out of memory";
    return nullptr;
  }
  int size = static_cast<int>(data.size());
  unsigned char* raw = data.data();
  if (dtStatusFailed(mesh->init(raw, size, DT_TILE_FREE_DATA))) {
    error = "Detour refused the tile data";
    return nullptr;  // data still owns the buffer: init does not keep it on failure
  }
  data.release();  // the mesh frees it now
  if (dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
    error = "cannot create a query for the mesh";
    return nullptr;
  }
  std::unique_ptr<NavMeshInstance> out(new NavMeshInstance());
  out->polygons_ = countPolygons(*mesh);
  out->mesh_ = std::move(mesh);
  out->query_ = std::move(query);
  return out;
}

NavMeshHit NavMeshInstance::samplePosition(Vector3 point, float maxDistance, int areaMask) const {
  NavMeshHit hit;
  hit.position = point;
  if (!(maxDistance >= 0)) return hit;
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearestPt[3];
  query_->findNearestPoly(&point.x, ext, &filter, &ref, nearestPt);
  if (!ref) return hit;
  Vector3 p{nearestPt[0], nearestPt[1], nearestPt[2]};
  float d = Vector3::distance(p, point);
  if (d > maxDistance) return hit;  // inside the search box but outside the sphere
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  mesh_->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
  hit.hit = true;
  hit.position = p;
  hit.distance = d;
  hit.mask = poly ? poly->flags : 0;
  return hit;
}

bool NavMeshInstance::nearest(Vector3 point, Vector3 halfExtents, Vector3& out, uint64_t& polyRef) const {
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float p[3];
  query_->findNearestPoly(&point.x, &halfExtents.x, &filter, &ref, p);
  if (!ref) return false;
  out = {p[0], p[1], p[2]};
  polyRef = ref;
  return true;
}

}  // namespace engine
