#pragma once

#include <string>
#include <vector>

#include "engine/platform/Activity.h"

namespace engine {

/// The desktop's stand-in for a phone's share sheet. A plain-text send, chosen directly or
/// through a chooser, shows its text (a message box while a window is up, the log always) and
/// puts it on the clipboard. Any other intent has no handler here: PlatformError.
class DesktopActivity : public Activity {
 public:
  void startActivity(const Intent& intent) override;

  /// Every text shared, in order.
  const std::vector<std::string>& sharedTexts() const { return shared_; }
  /// Whether the last shared text reached the system clipboard (false: recorded only).
  bool lastReachedClipboard() const { return lastReachedClipboard_; }

 private:
  std::vector<std::string> shared_;
  bool lastReachedClipboard_ = false;
};

}  // namespace engine
