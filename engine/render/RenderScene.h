#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/CullTree.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class Camera;
class Renderer;
class ParticleSystem;
class Light;
class Transform;

/// The world's drawable things: enabled cameras and renderers join when enabled and leave
/// when disabled. It simulates particles in scaled time after Update and works out which
/// renderers some camera sees, headless as well as windowed, so the game behaves the same.
///
/// Shapes that have stood still for a while live in a `CullTree` (the city's, built for the
/// crowd that settles after a load, and a small one for those that settle later), whose pass
/// costs what lies on the edges of the views; everything else (moving shapes, stickmen, particles, lines) is
/// tested on its own each pass. A settled shape that moves, changes shape or layer goes back
/// to the moving ones: the renderer tells the scene so (it listens to its object), and a pass
/// looks at those few rather than at every settled shape. Either way a renderer's answer is
/// the same per-shape test.
class RenderScene : public WorldSystem {
 public:
  /// Frames a shape must stand still before the tree takes it.
  static constexpr int kSettleFrames = 30;

  explicit RenderScene(World& world) : world_(world) {}

  void addCamera(Camera& c);
  void removeCamera(Camera& c);
  void addRenderer(Renderer& r);
  void removeRenderer(Renderer& r);
  void addParticles(ParticleSystem& p);
  void removeParticles(ParticleSystem& p);
  void addLight(Light& l);
  void removeLight(Light& l);
  /// The first enabled light, or nullptr.
  Light* sun() const;
  /// This world's ambient light, sky and fog.
  RenderSettings settings;

  /// Enabled cameras on active objects, in drawing order (rising depth, then enabling order).
  std::vector<Camera*> camerasByDepth() const;
  /// The same cameras in enabling order, without building a list (for per-frame questions).
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

  /// Works out which renderers some enabled camera sees, once per frame (later calls in the
  /// same frame do nothing), and sends the visibility callbacks in the renderers' enabling
  /// order.
  void updateVisibility();

  /// Counts renderers joining and leaving, so a list made from renderers() knows it is stale.
  uint64_t membershipChanges() const { return nextOrder_ + removals_; }

  /// Settled shapes in the tree, and the renderers tested one by one each pass.
  size_t settledCount() const { return trees_[0].liveCount() + trees_[1].liveCount(); }
  size_t movingCount() const { return moving_.size(); }

  void afterUpdate(World& world) override;
  void render(World& world) override;

 private:
  struct Moving {
    Renderer* renderer = nullptr;
    const MeshRenderer* mesh = nullptr;  // set when the tree may take it
    uint32_t version = 0;
    int layer = 0;
    PrimitiveMesh shape = PrimitiveMesh::Box;
    int stillFrames = 0;
    // The last pass's sphere and answer: under the same views the same sphere needs no test.
    Vector3 centre;
    float radius = -1;
    int testedLayer = 0;
    bool seen = false;
  };
  struct Change {
    uint64_t order;
    Renderer* renderer;
    bool visible;
  };
  friend class Renderer;
  /// A settled shape moved, changed layer or shape: the next pass takes it out of the tree.
  void queueChange(Renderer& r);
  void addMoving(Renderer& r);
  void dropMoving(size_t index);
  void unsettle(Renderer& r);
  void settleWaiting();
  /// Builds tree which (0 the city's, 1 the latecomers') afresh with the shapes ready to settle.
  void rebuild(int which);

  World& world_;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Light*> lights_;
  std::vector<Moving> moving_;
  CullTree trees_[2];
  std::vector<Renderer*> changedSettled_;  // settled shapes told of a change since the last pass
  // The visibility pass's working lists, kept so a frame allocates nothing.
  std::vector<CameraView> views_;
  std::vector<CameraView> lastViews_;
  std::vector<Change> changes_;
  std::vector<CullTree::Item> items_;
  int64_t visibilityFrame_ = -1;
  uint64_t removals_ = 0;  // renderers that left, so a pass knows when its list went stale
  uint64_t nextOrder_ = 0;
  size_t readyToSettle_ = 0;
  int64_t readySince_ = 0;  // the frame the first of those waiting became ready
};

}  // namespace engine
