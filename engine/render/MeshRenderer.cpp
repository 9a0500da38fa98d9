/*
 * Gives a built-in shape its local half-size, its look and its world bounding sphere, and hands it
 * to the draw list as one instance. A setter ignores a value already set and otherwise raises
 * lookVersion_, which holders of copies can compare. worldBounds() keeps its last sphere and works
 * it out again when the transform's version or the shape differs.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/DrawList.h"

namespace engine {

Vector3 primitiveExtents(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::Box:
      return {0.5f, 0.5f, 0.5f};
    case PrimitiveMesh::Sphere:
      return {0.5f, 0.5f, 0.5f};
    case PrimitiveMesh::Capsule:
      return {0.5f, 1.0f, 0.5f};
    case PrimitiveMesh::Cylinder:
      return {0.5f, 1.0f, 0.5f};
    case PrimitiveMesh::Plane:
      return {5.0f, 0.0f, 5.0f};
    case PrimitiveMesh::Quad:
      return {0.5f, 0.5f, 0.0f};
  }
  // Reached only by a value outside the enum, which gets the box's half-size.
  return {0.5f, 0.5f, 0.5f};
}

void MeshRenderer::setMesh(PrimitiveMesh mesh) {
  if (mesh == mesh_) return;
  mesh_ = mesh;
  ++lookVersion_;
  boundsChanged();
}

void MeshRenderer::setColor(Color color) {
  if (color == color_) return;
  color_ = color;
  ++lookVersion_;
}

void MeshRenderer::setTexture(SurfaceTexture texture) {
  if (texture == texture_) return;
  texture_ = texture;
  ++lookVersion_;
}

void MeshRenderer::setCastShadows(bool cast) {
  if (cast == castShadows_) return;
  castShadows_ = cast;
  ++lookVersion_;
}

// These point at the members themselves, so a value written this way does not raise lookVersion_.
void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh_);
  t.field("color", &MeshRenderer::color_);
  t.field("texture", &MeshRenderer::texture_);
  t.field("castShadows", &MeshRenderer::castShadows_);
}

void MeshRenderer::worldBounds(Vector3& centre, float& radius) const {
  uint32_t version = transform().version();
  if (!boundsKnown_ || boundsVersion_ != version || boundsMesh_ != mesh_) {
    const Transform& t = transform();
    boundsCentre_ = t.position();
    // Moving shapes are mostly carried (a car's parts): the scale, and so the radius, stays.
    const Vector3 scale = t.lossyScale();
    if (!boundsKnown_ || scale != boundsScale_ || boundsMesh_ != mesh_) {
      // Half-diagonal of the scaled box, which holds the shape at any rotation: a box scaled (2,
      // 4, 2) has half-sizes (1, 2, 1) and radius sqrt(6), about 2.45.
      boundsRadius_ = Vector3::scale(primitiveExtents(mesh_), scale).magnitude();
      boundsScale_ = scale;
    }
    boundsVersion_ = version;
    boundsMesh_ = mesh_;
    boundsKnown_ = true;
  }
  centre = boundsCentre_;
  radius = boundsRadius_;
}

void MeshRenderer::appendDraws(DrawList& out, const Camera&) const {
  out.addInstance(mesh_, transform().localToWorldMatrix(), color_, texture_);
}

}  // namespace engine

using namespace engine;

SC_COMPONENT(MeshRenderer) { MeshRenderer::reflect(t); }
