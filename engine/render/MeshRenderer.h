#pragma once

#include "engine/render/Renderer.h"

namespace engine {

/// The built-in shapes, sized as engines usually make them: box 1 x 1 x 1, sphere 1 across,
/// capsule and cylinder 1 across and 2 tall (along y), plane 10 x 10 facing up, quad 1 x 1
/// facing -z (towards a camera that looks along +z). All centred on the object.
enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad };

/// How a surface is painted. Windows and Road are drawn procedurally at world scale, so a
/// tall box gets more floors rather than stretched ones.
enum class SurfaceTexture { Flat, Windows, Road, Grass, Checker, Paving };

template <class T>
class TypeBuilder;

/// Draws a primitive shape with the object's transform in one colour and surface. The look is
/// changed through the setters, so that whoever keeps copies of settled shapes (the visibility
/// tree, baked batches) hears of a change rather than comparing every shape each frame.
class MeshRenderer : public Renderer {
 public:
  PrimitiveMesh mesh() const { return mesh_; }
  void setMesh(PrimitiveMesh mesh);
  Color color() const { return color_; }
  void setColor(Color color);
  SurfaceTexture texture() const { return texture_; }
  void setTexture(SurfaceTexture texture);
  /// A soft blob on the ground under the object.
  bool castShadows() const { return castShadows_; }
  void setCastShadows(bool cast);
  /// Counts changes of the look (mesh, colour, texture, shadow) made through the setters.
  uint32_t lookVersion() const { return lookVersion_; }

  /// The scene file's fields, read before the renderer is enabled.
  static void reflect(TypeBuilder<MeshRenderer>& t);

  void worldBounds(Vector3& centre, float& radius) const override;
  void appendDraws(DrawList& out, const Camera& camera) const override;
  const MeshRenderer* asStaticMesh() const override { return this; }

 private:
  friend class StaticBatches;
  PrimitiveMesh mesh_ = PrimitiveMesh::Box;
  Color color_ = Color::white();
  SurfaceTexture texture_ = SurfaceTexture::Flat;
  bool castShadows_ = true;
  uint32_t lookVersion_ = 0;
  mutable size_t batchSlot_ = ~size_t{0};  // where the static batches keep this shape's entry
  // Most shapes are buildings that never move: their bounds are worked out again only when
  // the transform or the shape changed.
  mutable Vector3 boundsCentre_;
  mutable float boundsRadius_ = 0;
  mutable Vector3 boundsScale_;
  mutable uint32_t boundsVersion_ = 0;
  mutable PrimitiveMesh boundsMesh_ = PrimitiveMesh::Box;
  mutable bool boundsKnown_ = false;
};

/// Half-size of a primitive's local bounding box.
Vector3 primitiveExtents(PrimitiveMesh mesh);

}  // namespace engine
