#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sdk {

/// The consent form on screen: a canvas over everything with a short question and the two
/// buttons "Consent" and "Do Not Consent". It survives scene changes until the user answers.
class ConsentFormPanel {
 public:
  /// Opens the panel in the current world; onChoice(true) for consent, (false) for the other
  /// button, after which the panel goes away. Empty when no world is running.
  static engine::Ref<engine::GameObject> open(std::function<void(bool consented)> onChoice);
};

}  // namespace sdk
