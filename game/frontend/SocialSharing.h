#pragma once

#include <string>

#include "engine/core/Component.h"

/// The menu's outward buttons: the privacy policy, the publisher's store page, this game's own
/// store page, and sharing a recommendation of the game through the system's share sheet.
class SocialSharing : public engine::Behaviour {
 public:
  void PrivacyPolicy();
  void MoreApps();
  /// Opens the store-page prefix followed by this game's application identifier.
  void RateUS();
  /// Shares "Check out <product>? \n<store page>" as plain text through a chooser titled
  /// "Share". A failing platform call is logged and changes nothing.
  void ShareAapp();

  /// The text ShareAapp shares.
  static std::string shareText();
  /// This game's own store page.
  static std::string storePage();
};
