#pragma once

#include <string>
#include <string_view>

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

/// The address under key in the app's config; the shipped assets/config/app.json is installed on
/// first use when the app has installed none. Empty (opens nothing) when the key is not set.
const std::string& address(std::string_view key);
/// Opens the address under key. An empty one opens the page the game ships for it (the privacy
/// policy and the terms, from assets/pages) or, for any other key, nothing.
void openAddress(std::string_view key);

}  // namespace frontend
