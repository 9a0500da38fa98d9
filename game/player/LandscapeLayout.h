#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

/// A second placement of a HUD element for screens wider than tall. The placement the element
/// was made with is its portrait one; whichever fits the screen is applied when the screen
/// turns (checked once a frame, nothing else done then).
class LandscapeLayout : public engine::Behaviour {
 public:
  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 pivot{0.5f, 0.5f};
  engine::Vector2 anchoredPosition;
  engine::Vector2 sizeDelta{100, 100};

  void Awake() override;
  void Update() override;

  /// Applies the placement for a screen of this size.
  void fit(int width, int height);

 private:
  struct Placement {
    engine::Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  static void apply(engine::RectTransform& rt, const Placement& p);

  Placement portrait{};
  int fittedWidth = 0, fittedHeight = 0;
};
