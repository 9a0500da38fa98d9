/*
 * Draws one built-in shape by adding an instance of it to the camera's draw list, and supplies the
 * bounding sphere used to cull it. The sphere is cached in the component, so worldBounds writes to
 * the object even though it is const.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/DrawList.h"

namespace engine {

// Half sizes along each axis before scaling; they must agree with the meshes MeshBuilder makes.
Vector3 primitiveExtents(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::Box: return {0.5f, 0.5f, 0.5f};
    case PrimitiveMesh::Sphere: return {0.5f, 0.5f, 0.5f};
    case PrimitiveMesh::Capsule: return {0.5f, 1.0f, 0.5f};
    case PrimitiveMesh::Cylinder: return {0.5f, 1.0f, 0.5f};
    case PrimitiveMesh::Plane: return {5.0f, 0.0f, 5.0f};
    case PrimitiveMesh::Quad: return {0.5f, 0.5f, 0.0f};
  }
  return {0.5f, 0.5f, 0.5f};
}

void MeshRenderer::worldBounds(Vector3& centre, float& radius) const {
  uint32_t version = transform().version();
  // Both the transform's version and the mesh are compared, because a change to either alters the
  // sphere.
  if (!boundsKnown_ || boundsVersion_ != version || boundsMesh_ != mesh) {
    boundsCentre_ = transform().position();
    // The length of the scaled half diagonal holds the shape at any rotation: an unscaled box
    // gives the root of 0.75, about 0.87.
    boundsRadius_ = Vector3::scale(primitiveExtents(mesh), transform().lossyScale()).magnitude();
    boundsVersion_ = version;
    boundsMesh_ = mesh;
    boundsKnown_ = true;
  }
  centre = boundsCentre_;
  radius = boundsRadius_;
}

void MeshRenderer::appendDraws(DrawList& out, const Camera&) const {
  out.addInstance(mesh, transform().localToWorldMatrix(), color, texture);
}

}  // namespace engine

using namespace engine;

SC_COMPONENT(MeshRenderer) {
  t.field("mesh", &MeshRenderer::mesh);
  t.field("color", &MeshRenderer::color);
  t.field("texture", &MeshRenderer::texture);
  t.field("castShadows", &MeshRenderer::castShadows);
}
