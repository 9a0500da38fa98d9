/*
 * Generates the built-in shapes as indexed triangles. Flat shapes are put together from face,
 * round ones by turning a profile about the y axis in lathe, with disc closing the cylinder's
 * ends. All triangles pass through triangle, which settles the winding, so the callers may list
 * corners in either order. Round shapes finish with weld, which merges the duplicate corners that
 * lathe and disc leave at seams and poles.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace engine {

namespace {

uint32_t add(MeshData& m, Vector3 p, Vector3 n, Vector2 uv) {
  m.vertices.push_back({p, n, uv});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Adds the triangle with the winding that faces along normal.
void triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, Vector3 normal) {
  Vector3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
  // For a = (0, 0, 0), b = (1, 0, 0), c = (0, 0, 1) and an upward normal, the cross product is (0,
  // -1, 0), so b and c are swapped and the triangle faces up.
  if (Vector3::dot(Vector3::cross(pb - pa, pc - pa), normal) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat rectangle centred on centre, spanning u and v (half extents included), facing normal.
void face(MeshData& m, Vector3 centre, Vector3 u, Vector3 v, Vector3 normal) {
  uint32_t a = add(m, centre - u - v, normal, {0, 0});
  uint32_t b = add(m, centre + u - v, normal, {1, 0});
  uint32_t c = add(m, centre + u + v, normal, {1, 1});
  uint32_t d = add(m, centre - u + v, normal, {0, 1});
  triangle(m, a, b, c, normal);
  triangle(m, a, c, d, normal);
}

// A surface of revolution about y from a profile of (radius, y, normal radial part, normal y).
struct ProfilePoint {
  float radius, y, nr, ny;
};

// Appends one row of slices + 1 vertices per profile point, then joins neighbouring rows with
// quads. The profile needs at least two points, because v is divided by rows - 1. Indices start
// from the current vertex count, so a mesh may already hold other parts.
void lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int slices, float vStart, float vEnd) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  int rows = static_cast<int>(profile.size());
  for (int r = 0; r < rows; ++r) {
    const ProfilePoint& p = profile[static_cast<size_t>(r)];
    float v = vStart + (vEnd - vStart) * static_cast<float>(r) / static_cast<float>(rows - 1);
    for (int s = 0; s <= slices; ++s) {
      // The last column closes exactly on the first, so the two weld into one.
      float a = s == slices ? 0.0f : 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
      float cs = std::cos(a), sn = std::sin(a);
      add(m, {p.radius * cs, p.y, p.radius * sn}, Vector3{p.nr * cs, p.ny, p.nr * sn}.normalized(),
          {static_cast<float>(s) / static_cast<float>(slices), v});
    }
  }
  uint32_t stride = static_cast<uint32_t>(slices + 1);
  for (int r = 0; r + 1 < rows; ++r)
    for (int s = 0; s < slices; ++s) {
      // With 6 slices the stride is 7, so row 1, slice 2 has corners base + 9 and base + 10, with
      // base + 16 and base + 17 in the next row.
      uint32_t i0 = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
      uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
      // Outward is the average normal of the quad's corners.
      Vector3 n = m.vertices[i0].normal + m.vertices[i1].normal + m.vertices[i2].normal + m.vertices[i3].normal;
      Vector3 centre = (m.vertices[i0].position + m.vertices[i3].position) * 0.5f;
      // If the normals cancel out, the direction from the mesh's origin to the quad stands in for
      // outward.
      if (n.sqrMagnitude() < 1e-8f) n = centre;
      // At a pole a whole row sits on one point, so one of the quad's two triangles has no area
      // and is left out. A sphere of 18 slices and 12 stacks thus has 18 * (2 * 12 - 2) = 396
      // triangles.
      if (m.vertices[i0].position != m.vertices[i1].position) triangle(m, i0, i1, i3, n);
      if (m.vertices[i2].position != m.vertices[i3].position) triangle(m, i0, i3, i2, n);
    }
}

void disc(MeshData& m, float y, float radius, int slices, Vector3 normal) {
  uint32_t centre = add(m, {0, y, 0}, normal, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (int s = 0; s <= slices; ++s) {
    // The same angles as in lathe, so the rim of a cap meets the rim of the tube without gaps.
    float a = s == slices ? 0.0f : 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
    add(m, {radius * std::cos(a), y, radius * std::sin(a)}, normal, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int s = 0; s < slices; ++s)
    triangle(m, centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1, normal);
}

// Angles are measured from the horizontal: -90 is the bottom pole, 0 the widest ring, 90 the top
// pole. Steps of 12 from -90 to 90 give 13 points, 15 degrees apart. The cosine and sine also
// serve as the normal, since the centre lies on the axis.
std::vector<ProfilePoint> arc(float centreY, float radius, float fromDeg, float toDeg, int steps) {
  std::vector<ProfilePoint> out;
  for (int i = 0; i <= steps; ++i) {
    float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps)) * kDeg2Rad;
    // The poles must close exactly, or they leave slivers of triangles behind.
    float c = std::fabs(std::cos(a)) < 1e-5f ? 0.0f : std::cos(a);
    out.push_back({radius * c, centreY + radius * std::sin(a), c, std::sin(a)});
  }
  return out;
}

// Shaders read only a vertex's position and normal, so the seam and pole copies a lathe leaves
// are the same vertex: merging them saves a software rasteriser shading each one again.
void weld(MeshData& m) {
  using Corner = std::tuple<float, float, float, float, float, float>;
  std::map<Corner, uint32_t> seen;
  std::vector<MeshVertex> kept;
  std::vector<uint32_t> remap(m.vertices.size());
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const MeshVertex& v = m.vertices[i];
    // Position alone would not do: a cylinder's rim has the same positions in its side and its cap
    // but different normals, and merging those would lose the hard edge. Comparing floats with
    // less-than treats 0 and -0 as equal, so pole copies still match.
    Corner key{v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z};
    // The size is read before the push, so it is the index a new corner is about to get. Of
    // several copies the first is kept, along with its uv.
    auto [it, fresh] = seen.try_emplace(key, static_cast<uint32_t>(kept.size()));
    if (fresh) kept.push_back(v);
    remap[i] = it->second;
  }
  for (uint32_t& index : m.indices) index = remap[index];
  m.vertices = std::move(kept);
}

}  // namespace

MeshData MeshBuilder::box() {
  MeshData m;
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    // Taking the next two axes in turn gives each face its own pair: for i = 1 the normal is y, u
    // is z and v is x. The faces share no corner with equal normals, so there is nothing to weld.
    Vector3 n = axes[i], u = axes[(i + 1) % 3] * 0.5f, v = axes[(i + 2) % 3] * 0.5f;
    face(m, n * 0.5f, u, v, n);
    face(m, n * -0.5f, u, v, -n);
  }
  return m;
}

MeshData MeshBuilder::sphere(int slices, int stacks) {
  MeshData m;
  lathe(m, arc(0, 0.5f, -90, 90, stacks), slices, 0, 1);
  weld(m);
  return m;
}

MeshData MeshBuilder::capsule(int slices, int capStacks) {
  MeshData m;
  // The lower half ball is centred at y = -0.5 and the upper at 0.5. Their widest rings follow
  // each other in the profile, so lathe joins them with the straight wall, and the whole runs from
  // -1 to 1.
  std::vector<ProfilePoint> profile = arc(-0.5f, 0.5f, -90, 0, capStacks);
  std::vector<ProfilePoint> top = arc(0.5f, 0.5f, 0, 90, capStacks);
  profile.insert(profile.end(), top.begin(), top.end());
  lathe(m, profile, slices, 0, 1);
  weld(m);
  return m;
}

MeshData MeshBuilder::cylinder(int slices) {
  MeshData m;
  // Both normals are horizontal, so the side is shaded as round while the caps added below stay
  // flat.
  lathe(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, slices, 0, 1);
  disc(m, 1, 0.5f, slices, {0, 1, 0});
  disc(m, -1, 0.5f, slices, {0, -1, 0});
  weld(m);
  return m;
}

MeshData MeshBuilder::plane() {
  MeshData m;
  // The vectors are half extents, so the plane is 10 by 10.
  face(m, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
  return m;
}

MeshData MeshBuilder::quad() {
  MeshData m;
  face(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
  return m;
}

MeshData MeshBuilder::rod(int slices) {
  MeshData m;
  lathe(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, slices, 0, 1);
  weld(m);
  return m;
}

MeshData MeshBuilder::buildSlot(size_t slot) {
  // The 6 here and below must match kPrimitiveCount and kJointSlot in DrawList.h. Any slot above 6
  // gives the rod.
  if (slot < 6) return build(static_cast<PrimitiveMesh>(slot));
  return slot == 6 ? sphere(6, 3) : rod();
}

Vector3 MeshBuilder::slotExtents(size_t slot) {
  if (slot < 6) return primitiveExtents(static_cast<PrimitiveMesh>(slot));
  // Half sizes of the meshes buildSlot returns; the two functions must branch alike.
  return slot == 6 ? Vector3{0.5f, 0.5f, 0.5f} : Vector3{0.5f, 1, 0.5f};
}

MeshData MeshBuilder::build(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::Box: return box();
    case PrimitiveMesh::Sphere: return sphere();
    case PrimitiveMesh::Capsule: return capsule();
    case PrimitiveMesh::Cylinder: return cylinder();
    case PrimitiveMesh::Plane: return plane();
    case PrimitiveMesh::Quad: return quad();
  }
  // Reached only by a value outside the enum; primitiveExtents falls back to the box's size in the
  // same way.
  return box();
}

}  // namespace engine
