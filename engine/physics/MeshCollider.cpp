/*
 * Owns a triangle mesh and lends it to the physics scene as a shape description.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  // Equal sizes mean comparing element by element, so repeated calls with a large mesh have a
  // cost.
  if (vertices == vertices_ && triangles == triangles_) return;
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  geometryChanged();
}

ColliderShape MeshCollider::shape(Vector3 scale) const {
  ColliderShape g;
  g.kind = ColliderShape::Kind::Mesh;
  // These point into this component, so the shape must not outlive it.
  g.vertices = &vertices_;
  g.triangles = &triangles_;
  g.scale = scale;
  return g;
}

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
  t.field("vertices", &MeshCollider::vertices_);
  t.field("triangles", &MeshCollider::triangles_);
}

}  // namespace engine

using namespace engine;

SC_COMPONENT_BASED(MeshCollider, Collider) { MeshCollider::reflect(t); }
