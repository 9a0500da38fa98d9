#pragma once

#include <cstdint>

#include "engine/core/ChangeListener.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class MeshRenderer;
class RenderScene;
struct DrawList;

/// What every drawn component shares: whether some camera saw it in the last visibility pass.
/// Behaviours on the same object hear OnBecameVisible / OnBecameInvisible when that changes.
/// While enabled it listens to its object, so the scene hears of moves and layer changes
/// without comparing every renderer each frame; a kind whose own fields change its bounds
/// says so with boundsChanged().
class Renderer : public Component, private ChangeListener {
 public:
  /// Seen by at least one enabled camera in the last pass (false before the first pass).
  bool isVisible() const { return visible_; }
  /// A sphere around what is drawn, in world space, for culling and visibility.
  virtual void worldBounds(Vector3& centre, float& radius) const = 0;
  /// Adds what this renderer draws, as seen by camera, to out's batches. Called only when the
  /// camera draws its layer and sees its bounds; a new kind of renderer adds itself this way.
  virtual void appendDraws(DrawList& out, const Camera& camera) const = 0;
  /// This renderer as a mesh the static batches may bake, or nullptr (every other kind).
  virtual const MeshRenderer* asStaticMesh() const { return nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// The object's world position, worked out again only when its transform (or a parent's)
  /// moved: bounds are asked every frame, and most things stand still most frames.
  Vector3 cachedPosition() const;
  /// Tells the scene that worldBounds may give another answer (a setter changed the shape).
  void boundsChanged();

 private:
  mutable Vector3 position_;
  mutable uint32_t positionVersion_ = 0;
  mutable bool positionKnown_ = false;
  friend class RenderScene;
  /// Records the pass's answer and tells the object's behaviours when it changed.
  void setVisible(bool visible);
  void objectChanged() override { boundsChanged(); }
  bool visible_ = false;
  // The scene's bookkeeping: when it joined (callbacks go in that order) and where it is kept.
  uint64_t sceneOrder_ = 0;
  int settledLeaf_ = -1;
  int8_t settledTree_ = 0;
  int movingIndex_ = -1;
  RenderScene* scene_ = nullptr;  // while it belongs to one
  bool changeQueued_ = false;     // already on the scene's list of changed settled shapes
};

}  // namespace engine
