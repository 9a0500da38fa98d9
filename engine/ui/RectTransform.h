#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Where a user-interface element sits: anchors in its parent's rectangle (0..1), a pivot, an
/// offset and a size, in canvas units. Screen rectangles have their origin at the top left.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;  // from the anchor point to the pivot, y pointing up
  Vector2 sizeDelta{100, 100};

  /// This element's rectangle on screen, worked out through the parents up to the canvas.
  Rect screenRect() const;
  /// The canvas units to pixels factor of the enclosing canvas (1 without one).
  float scaleFactor() const;
};

}  // namespace engine
