#include "engine/platform/WebPlatform.h"

#include "engine/core/Debug.h"
#include "engine/platform/AddressOpener.h"

namespace engine {

std::string webAddressOf(const std::string& url, const std::string& assetsRoot) {
  // fileAddress() of a page under the assets: "file://" + the absolute path, percent-encoded.
  const std::string shipped = "file://" + assetsRoot + "/";
  if (url.rfind(shipped, 0) == 0) {
    std::string rest = url.substr(shipped.size());
    if (rest.empty() || rest.find("..") != std::string::npos) return {};
    return "assets/" + rest;
  }
  if (url.rfind("file:", 0) == 0) return {};
  return isOpenableAddress(url) ? url : std::string();
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace engine {

namespace {

// clang-format off
EM_JS(int, scWebOnline, (), { return navigator.onLine ? 1 : 0; });
EM_JS(int, scWebMemoryMB, (), { return Math.round((navigator.deviceMemory || 2) * 1024); });
// With noopener the browser hands back no window even when the tab opened, so nothing is checked.
EM_JS(void, scWebOpen, (const char* address), { window.open(UTF8ToString(address), "_blank", "noopener"); });
// clang-format on

}  // namespace

NetworkReachability WebPlatform::internetReachability() const {
  return scWebOnline() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

int WebPlatform::systemMemoryMB() const { return scWebMemoryMB(); }

void WebPlatform::openURL(const std::string& url) {
  if (url.empty()) return;
  std::string address = webAddressOf(url, assetsRoot);
  if (address.empty()) {
    Debug::LogError("Platform: open " + url + " failed: not an address a page may open");
    return;
  }
  scWebOpen(address.c_str());
  opened_.push_back(url);
  Debug::Log("Platform: open " + url);
}

}  // namespace engine
#endif
