/*
 * Turns ground triangles and obstacle volumes into one Detour tile by way of Recast's voxel grid.
 * bake() checks the input, derives one rcConfig that the steps share, then voxelises, cuts
 * obstacles, erodes, builds polygons and packs them, each step working on the result of the one
 * before. Intermediate results sit in owning pointers, so an early return frees them. A step that
 * fails ends the bake with a reason, and the shared context adds Recast's last error to the Recast
 * steps' messages.
 */
#include "engine/nav/NavMeshBaker.h"

#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "engine/nav/DetourHandles.h"

namespace engine {
namespace {
using namespace navdetail;

// Keeps Recast's last error message so the failure reason reaches our log line.
class BakeContext : public rcContext {
 public:
  // Logging must stay on, or doLog would not be called; the timers are off.
  BakeContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    // A later error replaces an earlier one, and warnings and progress messages are dropped.
    if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(len));
  }
};

// The largest grid we accept: Detour's vertex coordinates are 16 bit per tile.
constexpr int kMaxGridCells = 60000;

// Height of the largest walkable face: the level most agents stand on.
float mainGroundHeight(const NavMeshGeometry& g) {
  // Starting below zero lets even a face of zero area set the height; without a walkable face the
  // result is 0.
  float best = -1, height = 0;
  for (size_t t = 0; t < g.triangleCount(); ++t) {
    if (g.triangleAreas[t] == NavMeshGeometry::kUnwalkable) continue;
    const float* a = &g.vertices[g.triangles[t * 3] * 3];
    const float* b = &g.vertices[g.triangles[t * 3 + 1] * 3];
    const float* c = &g.vertices[g.triangles[t * 3 + 2] * 3];
    Vector3 ab{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, ac{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    // This is twice the triangle's area, which is enough for finding the largest.
    float area = Vector3::cross(ab, ac).magnitude();
    if (area > best) best = area, height = (a[1] + b[1] + c[1]) / 3;
  }
  return height;
}

// Recast puts a flat surface at the top of the voxel above it, up to one cell height too high.
// Starting the grid just under a cell boundary below the main ground keeps that error to a few
// millimetres there, so agents' feet touch the streets.
float alignedGridBottom(float lowest, float ground, float ch) {
  // The extra cell keeps the bottom below the lowest vertex. Example: lowest 0.1, ground 1.0 and
  // ch 0.2 give ceil(4.5) + 1 = 6 cells and a bottom of 1.0 - 0.2 * 6.98 = -0.396. The ground then
  // lies 6.98 cells up, and the voxel top at 7 cells is 1.004, just 4 mm too high.
  float cells = std::ceil((ground - lowest) / ch) + 1;
  return ground - ch * (cells + 0.98f);
}

rcConfig makeConfig(const NavMeshGeometry& g, const NavMeshBuildSettings& s) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The settings give the side of a square in cells, while Recast wants a cell count: 8 becomes 64
  // and 20 becomes 400.
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.cellSize * std::max(0.9f, s.detailSampleDistance);
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  int nverts = static_cast<int>(g.vertices.size() / 3);
  rcCalcBounds(g.vertices.data(), nverts, cfg.bmin, cfg.bmax);
  // Room above the highest ground for the agent's head, so the top surface keeps its clearance.
  cfg.bmax[1] += s.agentHeight + s.cellHeight;
  cfg.bmin[1] = alignedGridBottom(cfg.bmin[1], mainGroundHeight(g), s.cellHeight);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// Recast wants RC_NULL_AREA (0) for solid-but-unwalkable; our areas 0..15 become ids 1..16.
std::vector<unsigned char> recastAreas(const NavMeshGeometry& g) {
  std::vector<unsigned char> out(g.triangleAreas.size());
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = g.triangleAreas[i] == NavMeshGeometry::kUnwalkable ? RC_NULL_AREA
                                                                : static_cast<unsigned char>(g.triangleAreas[i] + 1);
  return out;
}

// Rasterises the triangles into solid spans, filters them and keeps the open space above them as a
// compact heightfield. The solid field is needed only until then and is freed on return. Null
// means that an allocation or a Recast step failed.
CompactHeightfieldPtr buildCompact(BakeContext& ctx, const rcConfig& cfg, const NavMeshGeometry& g) {
  HeightfieldPtr solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return nullptr;
  std::vector<unsigned char> areas = recastAreas(g);
  if (!rcRasterizeTriangles(&ctx, g.vertices.data(), static_cast<int>(g.vertices.size() / 3), g.triangles.data(),
                            areas.data(), static_cast<int>(g.triangleCount()), *solid, cfg.walkableClimb))
    return nullptr;
  // This filter must come before the ledge filter: it makes low steps within the climb height
  // walkable again, and would otherwise override what the ledge filter removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  CompactHeightfieldPtr chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return nullptr;
  return chf;
}

// Obstacles are cut out as volumes rather than rasterised: a hollow box would otherwise leave
// walkable floor inside every building, which nearest-point queries would happily return.
void cutObstacles(BakeContext& ctx, const rcConfig& cfg, const NavMeshGeometry& g, rcCompactHeightfield& chf) {
  std::vector<float> verts;
  for (const NavObstacleVolume& o : g.obstacles) {
    verts.clear();
    for (Vector3 p : o.footprint) verts.insert(verts.end(), {p.x, p.y, p.z});
    // Reach below the base so the ground the obstacle stands on is inside the volume.
    float below = cfg.ch * static_cast<float>(cfg.walkableClimb + 1);
    // The height range comes from minY and maxY; the y of the footprint points plays no part. With
    // a climb of 2 cells of 0.2 m, the volume starts 0.6 m under the obstacle's base.
    rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(o.footprint.size()), o.minY - below, o.maxY, RC_NULL_AREA,
                         chf);
  }
}

struct PolyMeshes {
  PolyMeshPtr poly;
  PolyMeshDetailPtr detail;
};

// Gives both meshes or neither: each failure returns an empty pair, even when the polygon mesh was
// already built. The distance field has to exist before the regions, which are grown from it.
PolyMeshes buildPolyMeshes(BakeContext& ctx, const rcConfig& cfg, rcCompactHeightfield& chf) {
  if (!rcBuildDistanceField(&ctx, chf)) return {};
  // The border size is 0 because the single tile has no neighbours to overlap with.
  if (!rcBuildRegions(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
  ContourSetPtr cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return {};
  PolyMeshes out;
  out.poly.reset(rcAllocPolyMesh());
  if (!out.poly || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *out.poly)) return {};
  out.detail.reset(rcAllocPolyMeshDetail());
  if (!out.detail ||
      !rcBuildPolyMeshDetail(&ctx, *out.poly, chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *out.detail))
    return {};
  return out;
}

NavMeshData createTile(const rcConfig& cfg, const NavMeshBuildSettings& s, rcPolyMesh& pm, rcPolyMeshDetail& dm) {
  // Area id 1 sets bit 0 and id 16 sets bit 15, the last one an unsigned short can hold, so 16
  // areas are the limit. A polygon without a bit matches no area mask.
  for (int i = 0; i < pm.npolys; ++i)
    pm.flags[i] = pm.areas[i] == RC_NULL_AREA ? 0 : static_cast<unsigned short>(1u << (pm.areas[i] - 1));
  dtNavMeshCreateParams p{};
  // The parameters only borrow these arrays; dtCreateNavMeshData copies them into one new buffer,
  // so both meshes may be freed afterwards.
  p.verts = pm.verts;
  p.vertCount = pm.nverts;
  p.polys = pm.polys;
  p.polyAreas = pm.areas;
  p.polyFlags = pm.flags;
  p.polyCount = pm.npolys;
  p.nvp = pm.nvp;
  p.detailMeshes = dm.meshes;
  p.detailVerts = dm.verts;
  p.detailVertsCount = dm.nverts;
  p.detailTris = dm.tris;
  p.detailTriCount = dm.ntris;
  // Detour takes the agent's sizes in metres, so they come from the settings and not from the cell
  // counts in cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  rcVcopy(p.bmin, pm.bmin);
  rcVcopy(p.bmax, pm.bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return {};
  // Detour allocated the buffer, and from here NavMeshData owns it.
  return NavMeshData::adopt(data, static_cast<size_t>(size));
}

NavMeshBaker::Result fail(std::string why) {
  NavMeshBaker::Result r;
  r.error = std::move(why);
  return r;
}

std::string failure(const BakeContext& ctx, const char* step) {
  std::string out = step;
  if (!ctx.lastError.empty()) out += " (" + ctx.lastError + ")";
  return out;
}

}  // namespace

NavMeshBaker::Result NavMeshBaker::bake(const NavMeshGeometry& g, const NavMeshBuildSettings& s) {
  if (!g.hasWalkableGround()) return fail("no walkable ground");
  // This has to precede makeConfig, which divides by both cell sizes.
  if (s.cellSize <= 0 || s.cellHeight <= 0 || s.agentHeight <= 0)
    return fail("cell size, cell height and agent height must be positive");
  BakeContext ctx;
  rcConfig cfg = makeConfig(g, s);
  // Here height is the grid's extent along z, not upwards. The test comes before the heightfield
  // is allocated; at 0.3 m per cell the limit is 18 km a side.
  if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells)
    return fail("ground of " + std::to_string(cfg.width) + "x" + std::to_string(cfg.height) +
                " cells is too large for one tile; raise the cell size");
  CompactHeightfieldPtr chf = buildCompact(ctx, cfg, g);
  if (!chf) return fail(failure(ctx, "voxelising the ground failed"));
  // Cutting comes before eroding, so the agent radius is kept clear around obstacles as well as
  // along the edges of the ground.
  cutObstacles(ctx, cfg, g, *chf);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
    return fail(failure(ctx, "eroding by the agent radius failed"));
  PolyMeshes meshes = buildPolyMeshes(ctx, cfg, *chf);
  if (!meshes.poly || !meshes.detail) return fail(failure(ctx, "building polygons failed"));
  // Recast can succeed and still leave nothing, for instance when the erosion eats up a narrow
  // ground, so this case has its own message.
  if (meshes.poly->npolys == 0) return fail("no walkable polygon is left after the obstacles and the agent radius");
  Result r;
  r.data = createTile(cfg, s, *meshes.poly, *meshes.detail);
  if (r.data.empty()) return fail("Detour refused the polygon mesh (too many vertices for one tile?)");
  r.polygons = meshes.poly->npolys;
  return r;
}

}  // namespace engine
