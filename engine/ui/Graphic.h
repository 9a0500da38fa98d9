#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/EventBinding.h"
#include "engine/core/Math.h"

namespace engine {

/// What every drawn widget has: a colour and whether it takes presses.
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

/// A text label.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A picture or flat panel; a filled image shows only fillAmount of itself (health and loading bars).
class Image : public Graphic {
 public:
  std::string sprite;  // a texture name, empty for a flat colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;  // clamped to 0..1 when drawn
  bool preserveAspect = false;  // a picture keeps its proportions, centred in the rectangle

  void setFillAmount(float f) { fillAmount = mathf::clamp01(f); }
};

/// Shows a whole texture that is not in the atlas, such as a camera's render texture.
class RawImage : public Graphic {
 public:
  std::string texture;  // the render texture's name
};

}  // namespace engine
