#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/BakedMesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class Camera;
class RenderScene;
class StaticBatches;

constexpr size_t kPrimitiveCount = 6;
// After the built-in shapes come the coarse ones stickmen are made of: dozens of small
// balls and rods per figure must stay cheap on a phone (and on a software rasteriser).
constexpr size_t kJointSlot = 6;
constexpr size_t kRodSlot = 7;
constexpr size_t kMeshSlots = 8;
/// Stickmen smaller than this on screen (pixels tall) are drawn as bare rods and a head.
constexpr float kStickmanDetailPixels = 100;
/// Below this, rods are three-sided and the head is an eight-sided ball: a limb there is a
/// pixel or two wide, and a minimap shows every figure this small.
constexpr float kStickmanTinyPixels = 30;

/// One shape to draw with the instanced mesh shader.
struct MeshInstance {
  float model[16];
  float color[4];
  float params[4];  // x: SurfaceTexture
};

/// One corner of an unlit, blended triangle (particles, ropes, ground shadows).
struct EffectVertex {
  Vector3 position;
  Color color;
  Vector2 uv;  // x < 0: no round falloff
};

/// What one camera draws this frame, sorted into batches: one instanced draw per shape and
/// blend mode, one draw per kind of effect.
struct DrawList {
  std::array<std::vector<MeshInstance>, kMeshSlots> opaque;
  std::array<std::vector<MeshInstance>, kMeshSlots> transparent;
  PlainGeometry figures;  // every stickman, placed and posed
  std::vector<EffectVertex> shadows;
  std::vector<EffectVertex> blended;
  std::vector<EffectVertex> additive;

  void clear();
  size_t instanceCount() const;
  /// Adds one instance of a built-in shape, to the opaque or the transparent batch by its alpha.
  void addInstance(PrimitiveMesh mesh, const Matrix4& model, Color color, SurfaceTexture texture);
  /// Adds one instance of the shape in slot (a PrimitiveMesh or kJointSlot / kRodSlot).
  void addInstance(size_t slot, const Matrix4& model, Color color, SurfaceTexture texture);
  /// Adds a soft round shadow lying on the ground at feet.
  void addShadow(Vector3 feet, float radius);
};

/// Appends two triangles spanning centre +- right +- up, uv 0..1 across them.
void appendQuad(std::vector<EffectVertex>& out, Vector3 centre, Vector3 right, Vector3 up, Color color);

/// How tall something of the given height at centre looks in the camera's viewport, in pixels
/// (huge when it is at or behind the camera).
float pixelsTall(const Camera& camera, Vector3 centre, float height);

/// Fills a camera's draw list from the scene's renderers, leaving out what the camera
/// cannot see (its culling mask, its view volume) and what batches already draw. No GL:
/// tests read the lists.
class DrawListBuilder {
 public:
  static void build(const Camera& camera, const RenderScene& scene, DrawList& out,
                    const StaticBatches* batches = nullptr);
};

}  // namespace engine
