#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// A triangle mesh for static city geometry (one-sided for rays: back faces are not hit).
/// Only static: under a RigidBody it is left out of the simulation with a logged error. A mesh
/// whose triangle list is empty, not a multiple of three or out of range is refused (logged).
class MeshCollider : public Collider {
 public:
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  /// Replaces the mesh: vertices in local units, three vertex indices per triangle.
  void setMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  ColliderShape shape(Vector3 scale) const override;
  /// Scene fields: "vertices", "triangles" (and the shared "isTrigger", "center").
  static void reflect(TypeBuilder<MeshCollider>& t);

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
};

}  // namespace engine
