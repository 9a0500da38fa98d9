#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

/// The platform of a desktop run: reachability from the machine's network interfaces, memory
/// from the system, addresses handed to the desktop's opener (xdg-open) without a shell. No call
/// throws; a failure is logged ("Platform: ...") and the step is left undone.
class DesktopPlatform : public Platform {
 public:
  /// Reachable through the local network while some interface other than loopback is up with an
  /// address (looked up at most once a second); never with offline set.
  NetworkReachability internetReachability() const override;
  int systemMemoryMB() const override;
  /// Hands an http, https or mailto address to the opener; an empty one opens nothing.
  void openURL(const std::string& url) override;
  void quit() override { quitAsked_ = true; }
  bool quitRequested() const override { return quitAsked_; }

  /// Forces "not reachable" (--offline).
  bool offline = false;
  /// Reported instead of the machine's memory when above 0 (--memory-mb).
  int memoryMB = 0;
  /// The program that opens addresses, found on PATH.
  std::string opener = "xdg-open";
  /// Every address handed to the opener, in order.
  const std::vector<std::string>& openedURLs() const { return opened_; }

 private:
  bool quitAsked_ = false;
  std::vector<std::string> opened_;
  mutable NetworkReachability cached_ = NetworkReachability::NotReachable;
  mutable std::chrono::steady_clock::time_point checkedAt_{};
  mutable bool checked_ = false;
};

}  // namespace engine
