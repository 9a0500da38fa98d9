#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

/// Keeps one coin balance in sight at a time: the menu's balance text steps aside while a panel
/// with a balance of its own (the character selection) is open, and shows the stored balance
/// afresh when it comes back, so a purchase made there is never shown as the old figure.
class BalanceOutsidePanels : public engine::Behaviour {
 public:
  /// The menu's balance text.
  engine::Ref<engine::Text> balance;
  std::vector<engine::Ref<engine::GameObject>> panels;

  void Update() override;
};
