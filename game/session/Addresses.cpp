#include "game/session/Addresses.h"

#include "engine/platform/AddressOpener.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/Platform.h"
#include "engine/scene/AssetsRoot.h"

namespace addresses {

const std::string& lookup(std::string_view key) {
  // A missing or broken file is logged once; the built-in defaults (no addresses) stand then.
  if (!engine::appConfigInstalled() && !engine::installAppConfig(engine::assetsRoot() / "config" / "app.json"))
    engine::setAppConfig(engine::AppConfig{});
  return engine::appConfig().address(key);
}

namespace {
// Pages the game ships, opened when the config leaves their address empty (a build not yet
// published has no web address for them).
std::string_view localPageOf(std::string_view key) {
  if (key == kPrivacyPolicy) return "privacy.html";
  if (key == kTermsAndConditions) return "terms.html";
  return {};
}
}  // namespace

void open(std::string_view key) {
  const std::string& configured = lookup(key);
  const std::string_view page = configured.empty() ? localPageOf(key) : std::string_view{};
  engine::platform().openURL(page.empty() ? configured : engine::fileAddress(engine::assetsRoot() / "pages" / page));
}

}  // namespace addresses
