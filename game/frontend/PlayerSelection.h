#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

/// The menu's carousel of five characters: index 0 is free, 1 to 4 are bought with coins (1000,
/// 3000, 6000, 9000). The displayed index, once owned, is saved as "SelectedPlayer", purchases as
/// "Player1" to "Player4". A locked character shows its lock and buy button, a playable one the confirm button.
class PlayerSelection : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> purchaseSuccessfullyPanel;
  engine::Ref<engine::GameObject> notEnoughtCashPanel;
  engine::Ref<engine::GameObject> playerModels;
  std::vector<engine::Ref<engine::GameObject>> playersList;
  std::vector<engine::Ref<engine::GameObject>> lockButtons;
  std::vector<engine::Ref<engine::GameObject>> BuyButtons;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Button> preButton;
  engine::Ref<engine::Text> totalCashText;
  engine::Ref<engine::GameObject> PlayerButton;
  int selectedPlayer = 0;
  int totalCash = 0;
  bool bybtn1 = false;
  bool bybtn2 = false;
  bool bybtn3 = false;
  bool bybtn4 = false;

  void Start() override;
  /// Refreshes the balance and clears, once per opening, the buttons of every bought character.
  void Update() override;

  /// 0 logs "back", 2 next, 3 previous, 4 closes the purchase panel, 5 the not-enough panel;
  /// anything else does nothing.
  void playerSelection(int choice);
  /// Buys character unLock + 1 when the balance covers its price; otherwise opens the
  /// not-enough-coins panel.
  void unLockButtons(int unLock);
  /// Shows the lock, buy and confirm buttons that fit the displayed character.
  void Update_Locks(int choice);
  void purchaseSuccessfullyPanel_On();
  void purchaseSuccessfullyPanel_Off();
  void notEnoughCashPanel_On();
  void notEnoughCashPanel_Off();

 private:
  /// Stores the displayed index as "SelectedPlayer" when that character is owned.
  void rememberIfOwned();
  void next();
  void previous();
  bool& clearedFlag(int character);
  void setLock(int character, bool shown);
  void setModel(int character, bool shown);
  void showCash();
};
