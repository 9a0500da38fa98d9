#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

class Image;

/// Where a bar's filled part lies: its centre and width along the bar.
struct WorldBarFill {
  Vector3 centre;
  float width = 0;
};

/// A bar that floats in the scene at its object's position, always facing the camera (a health
/// bar over a head). It shows a filled Image's fillAmount and colour: the filled part grows from
/// the bar's left end as the camera sees it, over a dark backing slightly larger than the bar.
class WorldBar : public Renderer {
 public:
  /// The filled image shown (found on the same object when left empty).
  Ref<Image> image;
  float width = 1;
  float height = 0.12f;
  /// How far the backing reaches beyond the bar on every side, in metres.
  float border = 0.02f;
  Color backColor{0.08f, 0.08f, 0.08f, 0.75f};

  /// The filled part of a bar of the given width centred at centre, with right the camera's
  /// right; fill is clamped to 0..1.
  static WorldBarFill fillOf(Vector3 centre, Vector3 right, float width, float fill);

  void Awake() override;
  void worldBounds(Vector3& centre, float& radius) const override;
  void appendDraws(DrawList& out, const Camera& camera) const override;
};

}  // namespace engine
