/*
 * Turns a collider description into a Bullet collision shape. buildShape picks a builder by kind:
 * primitives have their sizes raised to a small minimum, while meshes are checked, scaled and
 * copied. A refused mesh returns no shape and a reason in error; error is not written otherwise,
 * so callers should pass it in empty. The result of a mesh also carries the arrays its shape
 * reads, and these must outlive the shape.
 */
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

namespace engine::physics_detail {

namespace {

// Bullet keeps a collision margin inside boxes; thin boxes (kerbs, coins) need a smaller one.
constexpr btScalar kDefaultMargin = 0.04f;
constexpr btScalar kMinimumSize = 1e-4f;

std::unique_ptr<btCollisionShape> buildBox(Vector3 half) {
  btVector3 h(std::max(half.x, kMinimumSize), std::max(half.y, kMinimumSize), std::max(half.z, kMinimumSize));
  auto box = std::make_unique<btBoxShape>(h);
  // The margin is a fifth of the thinnest half extent, at most 0.04: a half extent of 0.05 gives
  // 0.01, one of 0.5 stays at 0.04.
  box->setMargin(std::min(kDefaultMargin, h[h.minAxis()] * 0.2f));
  return box;
}

std::unique_ptr<btCollisionShape> buildCapsule(float radius, float height, int axis) {
  radius = std::max(radius, kMinimumSize);
  // height includes both round ends, but Bullet wants only the part between them: height 2 with
  // radius 0.5 gives 1. A height below the diameter gives 0, in effect a sphere.
  float cylinder = std::max(0.0f, height - 2 * radius);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
  return std::make_unique<btCapsuleShape>(radius, cylinder);
}

BuiltShape buildMesh(const ColliderShape& g, std::string& error) {
  BuiltShape out;
  const auto& verts = *g.vertices;
  const auto& tris = *g.triangles;
  if (verts.empty() && tris.empty()) return out;  // not filled in yet: nothing to report
  if (tris.empty() || tris.size() % 3 != 0) {
    error = "the triangle list holds " + std::to_string(tris.size()) + " indices, not a non-zero multiple of three";
    return out;
  }
  // Bullet does not check indices, so a bad one would make it read outside the vertex array. The
  // negative test comes first because the cast would turn -1 into a huge value.
  for (int index : tris) {
    if (index < 0 || static_cast<size_t>(index) >= verts.size()) {
      error = "triangle index " + std::to_string(index) + " is outside the " + std::to_string(verts.size()) +
              " vertices";
      return out;
    }
  }
  auto mesh = std::make_unique<MeshData>();
  mesh->vertices.reserve(verts.size() * 3);
  for (Vector3 v : verts) {
    Vector3 s = Vector3::scale(v, g.scale);
    mesh->vertices.insert(mesh->vertices.end(), {s.x, s.y, s.z});
  }
  mesh->indices = tris;
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(tris.size() / 3);
  // Bullet keeps these pointers and copies nothing, so both vectors must have their final contents
  // by now. Moving the unique_ptr into out later leaves the addresses as they are.
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = static_cast<int>(verts.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
  part.m_vertexStride = 3 * sizeof(btScalar);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  mesh->array = std::make_unique<btTriangleIndexVertexArray>();
  mesh->array->addIndexedMesh(part, PHY_INTEGER);
  out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
  out.mesh = std::move(mesh);
  return out;
}

}  // namespace

BuiltShape buildShape(const ColliderShape& g, std::string& error) {
  BuiltShape out;
  switch (g.kind) {
    case ColliderShape::Kind::Box:
      out.shape = buildBox(g.halfExtents);
      break;
    case ColliderShape::Kind::Sphere:
      out.shape = std::make_unique<btSphereShape>(std::max(g.radius, kMinimumSize));
      break;
    case ColliderShape::Kind::Capsule:
      out.shape = buildCapsule(g.radius, g.height, g.axis);
      break;
    case ColliderShape::Kind::Mesh:
      if (!g.vertices || !g.triangles) {
        error = "it has no mesh";
        return out;
      }
      return buildMesh(g, error);
  }
  return out;
}

btScalar shapeVolume(const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  // This is the volume of the bounding box, not of the shape: a sphere of radius 1 gives 2 * 2 * 2
  // = 8. The floor keeps a flat mesh from yielding 0.
  btVector3 d = hi - lo;
  return std::max(d.x() * d.y() * d.z(), btScalar(1e-9f));
}

}  // namespace engine::physics_detail
