#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

// The small steps every front-end component repeats. Each one leaves itself undone when the
// scene did not set the reference it needs.
namespace frontend {

void setActive(const engine::Ref<engine::GameObject>& object, bool active);
void showText(const engine::Ref<engine::Text>& text, const std::string& value);
/// Plays the clip once at full volume on the source.
void playOnce(const engine::Ref<engine::AudioSource>& source, const engine::AudioClipPtr& clip);
/// "<fill x 100, rounded>%", as the loading bars show it.
std::string percentText(float fill);

}  // namespace frontend
