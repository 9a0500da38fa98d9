/*
 * Helpers that resolve a reference first and do nothing when it is null, so callers need no check.
 */
#include "game/frontend/FrontendSteps.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Graphic.h"

namespace frontend {

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (auto* go = object.get()) go->setActive(active);
}

void showText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (auto* t = text.get()) t->text = value;
}

void playOnce(const engine::Ref<engine::AudioSource>& source, const engine::AudioClipPtr& clip) {
  if (auto* s = source.get()) s->playOneShot(clip, 1);
}

// Rounds to the nearest whole percent, so a fill of 0.17 reads "17%".
std::string percentText(float fill) { return std::to_string(std::lround(fill * 100.0f)) + "%"; }

}  // namespace frontend
