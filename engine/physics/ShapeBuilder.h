#pragma once

#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.h"

namespace engine::physics_detail {

/// Triangle data a Bullet mesh shape points into; it must outlive the shape.
struct MeshData {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

/// A Bullet shape with whatever it points into. Members go in reverse: the shape before its mesh.
struct BuiltShape {
  std::unique_ptr<MeshData> mesh;
  std::unique_ptr<btCollisionShape> shape;
  bool isMesh() const { return mesh != nullptr; }
};

/// Builds the Bullet shape for a collider's geometry. A geometry Bullet cannot take gives an
/// empty BuiltShape: a broken mesh with the reason in error, a mesh not yet filled in without one.
BuiltShape buildShape(const ColliderShape& geometry, std::string& error);

/// A rough volume of a shape (its box bounds), to share a body's mass between its colliders.
btScalar shapeVolume(const btCollisionShape& shape);

}  // namespace engine::physics_detail
