#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "sdk/consent/ConsentTypes.h"

namespace sdk {

/// A loaded consent form. Shown once: the completion runs when the user is done with it (or at
/// once with an error when it cannot be shown), on the main thread.
class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
 public:
  using ShowCompletion = std::function<void(std::optional<ConsentError>)>;

  /// Shows the form. Giving consent sets the status to Obtained; closing leaves it as it was.
  void show(ShowCompletion completion);
  /// The panel on screen while the form waits for the user's button; empty otherwise.
  const engine::Ref<engine::GameObject>& panel() const { return panel_; }
  bool shown() const { return shown_; }

 private:
  void finish(bool consented);
  static void fail(ShowCompletion completion, int code, const std::string& message);

  ShowCompletion completion_;
  engine::Ref<engine::GameObject> panel_;
  bool shown_ = false;
};

}  // namespace sdk
