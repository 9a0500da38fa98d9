/*
 * Copies meshes into one growing vertex and index list, with positions and normals already moved
 * to world space, so many shapes can go out in a single draw. Both append methods read the model
 * matrix by columns: three axes, then the translation. The baked kind also stores each vertex's
 * place on its shape; the plain kind keeps only position, normal and a byte colour.
 */
#include "engine/render/BakedMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Clamped before scaling, so out-of-range channels cannot wrap: 0.5 gives 128, 1.7 gives 255.
uint8_t toByte(float channel) { return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

void BakedGeometry::append(const MeshData& mesh, Vector3 extent, const Matrix4& model, Color color, SurfaceTexture surface) {
  Vector3 cx{model.m[0], model.m[1], model.m[2]}, cy{model.m[4], model.m[5], model.m[6]}, cz{model.m[8], model.m[9], model.m[10]};
  // Column lengths are the scale along each axis; the floor keeps a flattened axis from causing a
  // division by zero below.
  Vector3 scale{std::max(cx.magnitude(), 1e-6f), std::max(cy.magnitude(), 1e-6f), std::max(cz.magnitude(), 1e-6f)};
  // Normals go through the inverse transpose, which for rotation and scale is each column
  // divided by its squared length.
  Vector3 nx = cx / (scale.x * scale.x), ny = cy / (scale.y * scale.y), nz = cz / (scale.z * scale.z);
  // Half extents doubled, then scaled: 0.5 on an axis scaled by 4 gives 4.
  Vector3 size = Vector3::scale(extent * 2, scale);
  // Taken before any vertex is added: with 24 already there, the mesh's index 2 becomes 26.
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.reserve(vertices.size() + mesh.vertices.size());
  const Vector3 t{model.m[12], model.m[13], model.m[14]};
  for (const MeshVertex& v : mesh.vertices) {
    BakedVertex b;
    // Placement is affine: no projective divide needed.
    b.position = t + cx * v.position.x + cy * v.position.y + cz * v.position.z;
    b.normal = (nx * v.normal.x + ny * v.normal.y + nz * v.normal.z).normalized();
    b.color[0] = color.r;
    b.color[1] = color.g;
    b.color[2] = color.b;
    b.color[3] = color.a;
    // Adding the half extent measures from the lower corner instead of the centre: x = 0.5 with
    // extent 0.5 and scale 4 gives 4, the far edge.
    b.local = Vector3::scale(v.position + extent, scale);
    b.faceNormal = v.normal;
    b.size = size;
    b.surface = static_cast<float>(surface);
    vertices.push_back(b);
  }
  indices.reserve(indices.size() + mesh.indices.size());
  for (uint32_t i : mesh.indices) indices.push_back(base + i);
}

void PlainGeometry::append(const MeshData& mesh, const Matrix4& model, Color color) {
  Vector3 cx{model.m[0], model.m[1], model.m[2]}, cy{model.m[4], model.m[5], model.m[6]}, cz{model.m[8], model.m[9], model.m[10]};
  // The same inverse transpose as in the baked append, without the square roots.
  Vector3 nx = cx / std::max(cx.sqrMagnitude(), 1e-12f), ny = cy / std::max(cy.sqrMagnitude(), 1e-12f),
          nz = cz / std::max(cz.sqrMagnitude(), 1e-12f);
  const Vector3 t{model.m[12], model.m[13], model.m[14]};
  const uint8_t rgba[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.reserve(vertices.size() + mesh.vertices.size());
  for (const MeshVertex& v : mesh.vertices) {
    PlainVertex p;
    p.position = t + cx * v.position.x + cy * v.position.y + cz * v.position.z;
    // The shader normalises after interpolation; here only the direction matters.
    p.normal = nx * v.normal.x + ny * v.normal.y + nz * v.normal.z;
    std::copy(rgba, rgba + 4, p.color);
    vertices.push_back(p);
  }
  indices.reserve(indices.size() + mesh.indices.size());
  for (uint32_t i : mesh.indices) indices.push_back(base + i);
}

}  // namespace engine
