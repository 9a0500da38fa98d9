#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventBinding.h"

namespace engine {

class Image;

/// A value between min and max, shown by its fill image.
class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Ref<Image> fill;
  EventBinding onValueChanged;

  float value() const { return value_; }
  /// Clamps to the range (and rounds with wholeNumbers); tells listeners when it changed.
  void setValue(float v);
  /// Where the value sits in the range, 0 to 1.
  float normalizedValue() const;

  float initialValue = 0;  // the value the scene sets
  void Awake() override;

 private:
  float value_ = 0;
};

}  // namespace engine
