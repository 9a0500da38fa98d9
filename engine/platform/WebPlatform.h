#pragma once

#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

/// The platform of the browser build: reachability from navigator.onLine, memory from
/// navigator.deviceMemory, addresses opened in a new tab. Pages the game ships are served next to
/// the game, so their file addresses become addresses on the same site.
class WebPlatform : public Platform {
 public:
  NetworkReachability internetReachability() const override;
  int systemMemoryMB() const override;
  /// Opens an http, https or mailto address, or a shipped page, in a new tab.
  void openURL(const std::string& url) override;
  /// A page cannot close its tab; the game stops its frames and the page shows its goodbye.
  void quit() override { quitAsked_ = true; }
  bool quitRequested() const override { return quitAsked_; }
  const std::vector<std::string>& openedURLs() const { return opened_; }

  /// Where the game's assets are in the page's file system.
  std::string assetsRoot = "/assets";

 private:
  bool quitAsked_ = false;
  std::vector<std::string> opened_;
};

/// The address a browser page opens for url: a file address under the shipped assets becomes the
/// same path on this site ("assets/pages/privacy.html"); other openable addresses stay as they are;
/// anything else gives an empty string.
std::string webAddressOf(const std::string& url, const std::string& assetsRoot);

}  // namespace engine
