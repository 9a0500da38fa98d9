/*
 * Passes whole-number health on to a UI slider, and does nothing when no slider is set.
 */
#include "game/enemies/stickmanSlider.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Slider.h"

void stickmanSlider::SetMaxHealth(int health) {
  auto* s = slider.get();
  if (!s) return;
  // The maximum goes first, since the slider would hold a larger value down to its old range.
  s->maxValue = static_cast<float>(health);
  s->setValue(static_cast<float>(health));
}

void stickmanSlider::SetHealth(int health) {
  if (auto* s = slider.get()) s->setValue(static_cast<float>(health));
}

SC_COMPONENT(stickmanSlider) {
  t.field("slider", &stickmanSlider::slider);
  t.method("SetMaxHealth", &stickmanSlider::SetMaxHealth);
  t.method("SetHealth", &stickmanSlider::SetHealth);
}
