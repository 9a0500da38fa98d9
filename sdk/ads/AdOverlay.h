#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "sdk/ads/PrimaryTypes.h"

namespace sdk {

/// The on-screen stand-in of an ad: a canvas over everything with the format's name, and for
/// full-screen ads a close button, so a windowed run shows what a phone would. It survives
/// scene changes until the network takes it down.
class AdOverlay {
 public:
  /// A full-screen panel titled title; onClose runs when the player presses its close button.
  /// Empty when no world is running.
  static engine::Ref<engine::GameObject> openFullScreen(const std::string& title, std::function<void()> onClose);
  /// A banner strip at position, size in density-independent pixels.
  static engine::Ref<engine::GameObject> openBanner(const std::string& title, AdPosition position, AdSize size);
  /// Takes an overlay down (nothing when it is already gone).
  static void close(engine::Ref<engine::GameObject>& overlay);
  /// Presses the close button of an open full-screen overlay, as the player would.
  static bool pressClose(const engine::Ref<engine::GameObject>& overlay);
};

}  // namespace sdk
