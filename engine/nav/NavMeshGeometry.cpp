#include "engine/nav/NavMeshGeometry.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Bumped whenever the bake pipeline changes what it makes of the same input.
constexpr uint32_t kBakeFormatVersion = 2;

std::array<Vector3, 8> boxCorners(const Matrix4& toWorld, Vector3 center, Vector3 size) {
  std::array<Vector3, 8> out;
  Vector3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    Vector3 local{center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
                  center.z + ((i & 4) ? h.z : -h.z)};
    out[i] = toWorld.multiplyPoint(local);
  }
  return out;
}

float cross2(Vector3 o, Vector3 a, Vector3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); }

// Convex hull on the ground plane (monotone chain), so a turned box still cuts a clean footprint.
std::vector<Vector3> footprintHull(std::vector<Vector3> pts) {
  std::sort(pts.begin(), pts.end(), [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  std::vector<Vector3> hull(pts.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross2(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross2(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

// The key of a baked mesh, the same on every platform: the build bakes on the desktop and the
// browser (32-bit, another libm) looks the mesh up by it. So counts go in as 64-bit integers and
// coordinates rounded to kKeyGrid, never as raw float bits: the world corners come through
// sin/cos, which may differ in the last bit between two C libraries. Such a difference changes
// the key only for a coordinate a hair from halfway between two steps (then the browser bakes,
// and says so); a change smaller than a step may keep the key, and the mesh stands for it well
// enough for an agent.
constexpr double kKeyGrid = 1.0 / 1024;  // metres

// The grid step a coordinate lies on. Far beyond any scene is where NaN and infinities land too,
// so the conversion cannot overflow.
int64_t gridIndex(float v) {
  constexpr double kFar = 1e12;
  return static_cast<int64_t>(std::isfinite(v) ? std::clamp(std::round(v / kKeyGrid), -kFar, kFar) : kFar + 1);
}

struct Hasher {
  uint64_t value = 1469598103934665603ull;
  void bytes(const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      value ^= p[i];
      value *= 1099511628211ull;
    }
  }
  /// Little-endian, whatever the machine.
  void u64(uint64_t v) {
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    bytes(b, sizeof b);
  }
  void coordinate(float v) { u64(static_cast<uint64_t>(gridIndex(v))); }
  void point(Vector3 p) {
    coordinate(p.x);
    coordinate(p.y);
    coordinate(p.z);
  }
};

struct GridPoint {
  int64_t x, z;
  bool operator==(const GridPoint&) const = default;
  bool operator<(const GridPoint& o) const { return x < o.x || (x == o.x && z < o.z); }
};

GridPoint onGrid(Vector3 p) { return {gridIndex(p.x), gridIndex(p.z)}; }

// A footprint's hull may start at another corner, or keep a corner a hair from its neighbour,
// when the last bit of a coordinate differs; on the grid it is one ring from its least point.
void hashFootprint(Hasher& h, const std::vector<Vector3>& footprint) {
  std::vector<Vector3> ring;
  ring.reserve(footprint.size());
  for (Vector3 p : footprint)
    if (ring.empty() || !(onGrid(ring.back()) == onGrid(p))) ring.push_back(p);
  while (ring.size() > 1 && onGrid(ring.back()) == onGrid(ring.front())) ring.pop_back();
  auto least = std::min_element(ring.begin(), ring.end(), [](Vector3 a, Vector3 b) { return onGrid(a) < onGrid(b); });
  std::rotate(ring.begin(), least, ring.end());
  h.u64(ring.size());
  for (Vector3 p : ring) h.point(p);
}

}  // namespace

void NavMeshGeometry::addGroundBox(const Matrix4& toWorld, Vector3 center, Vector3 size, int area, float maxSlopeDeg) {
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  std::array<Vector3, 8> c = boxCorners(toWorld, center, size);
  Vector3 mid = toWorld.multiplyPoint(center);
  int base = static_cast<int>(vertices.size() / 3);
  for (Vector3 v : c) vertices.insert(vertices.end(), {v.x, v.y, v.z});
  float minUp = std::cos(maxSlopeDeg * kDeg2Rad);
  uint8_t walkArea = static_cast<uint8_t>(std::clamp(area, 0, 15));
  for (const auto& f : kFaces) {
    Vector3 faceMid = (c[f[0]] + c[f[1]] + c[f[2]] + c[f[3]]) * 0.25f;
    for (int t = 0; t < 2; ++t) {
      int a = f[0], b = f[1 + t], d = f[2 + t];
      Vector3 n = Vector3::cross(c[b] - c[a], c[d] - c[a]);
      if (Vector3::dot(n, faceMid - mid) < 0) std::swap(b, d);  // outward, as Recast reads slopes
      n = Vector3::cross(c[b] - c[a], c[d] - c[a]).normalized();
      triangles.insert(triangles.end(), {base + a, base + b, base + d});
      triangleAreas.push_back(n.y > minUp ? walkArea : kUnwalkable);
    }
  }
}

void NavMeshGeometry::addObstacleBox(const Matrix4& toWorld, Vector3 center, Vector3 size) {
  std::array<Vector3, 8> c = boxCorners(toWorld, center, size);
  NavObstacleVolume vol;
  vol.minY = c[0].y;
  vol.maxY = c[0].y;
  for (Vector3 v : c) {
    vol.minY = std::min(vol.minY, v.y);
    vol.maxY = std::max(vol.maxY, v.y);
  }
  vol.footprint = footprintHull({c.begin(), c.end()});
  if (vol.footprint.size() >= 3) obstacles.push_back(std::move(vol));
}

bool NavMeshGeometry::hasWalkableGround() const {
  return std::any_of(triangleAreas.begin(), triangleAreas.end(), [](uint8_t a) { return a != kUnwalkable; });
}

uint64_t NavMeshGeometry::hash(const NavMeshBuildSettings& s) const {
  Hasher h;
  h.u64(kBakeFormatVersion);
  h.u64(static_cast<uint32_t>(DT_NAVMESH_VERSION));
  // Constants of the game, read the same everywhere: their bits are their identity.
  const float fields[] = {s.cellSize,      s.cellHeight,    s.agentRadius,          s.agentHeight,
                          s.agentMaxClimb, s.agentMaxSlope, s.regionMinSize,        s.regionMergeSize,
                          s.edgeMaxLength, s.edgeMaxError,  s.detailSampleDistance, s.detailSampleMaxError};
  for (float f : fields) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    h.u64(bits);
  }
  h.u64(vertices.size());
  for (float v : vertices) h.coordinate(v);
  h.u64(triangles.size());
  for (int t : triangles) h.u64(static_cast<uint32_t>(t));
  h.u64(triangleAreas.size());
  h.bytes(triangleAreas.data(), triangleAreas.size());
  h.u64(obstacles.size());
  for (const NavObstacleVolume& o : obstacles) {
    hashFootprint(h, o.footprint);
    h.coordinate(o.minY);
    h.coordinate(o.maxY);
  }
  return h.value;
}

}  // namespace engine
