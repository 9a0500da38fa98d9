#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// The root of a user interface drawn over the screen. Canvas units scale to pixels so that the
/// reference resolution fits the screen, matching width (0) or height (1) or a blend.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  /// Scales by the smaller of the two ratios instead, so the whole reference resolution fits the
  /// screen in either orientation (matchWidthOrHeight is then unused).
  bool expand = false;

  float scaleFactor() const;
  /// The whole screen, in pixels.
  Rect screenRect() const;

  void OnEnable() override;
  void OnDisable() override;
};

/// The screen the platform reports: pixels, changed when the window changes.
class Screen {
 public:
  static int width();
  static int height();
  static void setSize(int width, int height);
};

}  // namespace engine
