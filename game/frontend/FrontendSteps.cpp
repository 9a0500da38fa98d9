#include "game/frontend/FrontendSteps.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/platform/AddressOpener.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/Platform.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/SceneList.h"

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

std::string percentText(float fill) { return std::to_string(std::lround(fill * 100.0f)) + "%"; }

const std::string& address(std::string_view key) {
  // A missing or broken file is logged once; the built-in defaults (no addresses) stand then.
  if (!engine::appConfigInstalled() && !engine::installAppConfig(engine::assetsRoot() / "config" / "app.json"))
    engine::setAppConfig(engine::AppConfig{});
  return engine::appConfig().address(key);
}

namespace {
// Pages the game ships, opened when the config leaves their address empty (a build not yet
// published has no web address for them).
std::string_view localPageOf(std::string_view key) {
  if (key == addresses::kPrivacyPolicy) return "privacy.html";
  if (key == addresses::kTermsAndConditions) return "terms.html";
  return {};
}
}  // namespace

void openAddress(std::string_view key) {
  const std::string& configured = address(key);
  const std::string_view page = configured.empty() ? localPageOf(key) : std::string_view{};
  engine::platform().openURL(page.empty() ? configured : engine::fileAddress(engine::assetsRoot() / "pages" / page));
}

}  // namespace frontend
