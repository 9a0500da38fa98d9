/*
 * Turns menu button presses into opened addresses or a system share request. The privacy and
 * publisher buttons pass a fixed key to the address table, while the store page and the shared
 * text are put together from a looked-up prefix and the application identifier in the app config.
 * Nothing is kept between calls.
 */
#include "game/frontend/SocialSharing.h"

#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Activity.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/Intent.h"
#include "engine/platform/Platform.h"
#include "game/session/Addresses.h"

using namespace engine;

std::string SocialSharing::storePage() {
  // The prefix is read first: it installs the shipped config when nothing was installed yet.
  std::string prefix = addresses::lookup(addresses::kStorePagePrefix);
  return prefix + appConfig().applicationIdentifier;
}

std::string SocialSharing::shareText() {
  // A separate statement, as in storePage: the operands of a chain of + have no fixed order of
  // evaluation, so a lookup inside it could run after appConfig() was read.
  std::string prefix = addresses::lookup(addresses::kStorePagePrefix);
  return "Check out " + appConfig().productName + "? \n" + prefix + appConfig().applicationIdentifier;
}

void SocialSharing::PrivacyPolicy() { addresses::open(addresses::kPrivacyPolicy); }

void SocialSharing::MoreApps() { addresses::open(addresses::kPublisherPage); }

void SocialSharing::RateUS() {
  // Without a store prefix there is no store page, only a bare identifier: open nothing.
  if (addresses::lookup(addresses::kStorePagePrefix).empty()) return;
  platform().openURL(storePage());
}

void SocialSharing::ShareAapp() {
  // Building the text, fetching the activity and starting the chooser all sit inside the try, so a
  // standard exception from any of them ends in the log and not in the button's caller.
  try {
    Intent intent;
    intent.setAction(Intent::ACTION_SEND);
    intent.putExtra(Intent::EXTRA_TEXT, shareText());
    intent.setType("text/plain");
    Activity& activity = currentActivity();
    Intent chooser = Intent::createChooser(intent, "Share");
    activity.startActivity(chooser);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("SocialSharing: sharing failed: ") + e.what());
  }
}

SC_COMPONENT(SocialSharing) {
  t.method("PrivacyPolicy", &SocialSharing::PrivacyPolicy);
  t.method("MoreApps", &SocialSharing::MoreApps);
  t.method("RateUS", &SocialSharing::RateUS);
  t.method("ShareAapp", &SocialSharing::ShareAapp);
}
