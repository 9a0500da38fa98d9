#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

/// The second character screen: two heroes with their own purchases (2000 and 5000 coins, kept
/// as "unlockPlayerNum", which only rises: 1 the first, 2 both) whose choice is the process-wide playerNum the level
/// reads.
class PlayerSelectionManger : public engine::Behaviour {
 public:
  engine::AudioClipPtr selectPlayer;
  engine::Ref<engine::AudioSource> audi;
  engine::Ref<engine::Text> displayScore;
  std::vector<engine::Ref<engine::GameObject>> buyButtons;
  std::vector<engine::Ref<engine::GameObject>> playerInfo;
  // The index of the hero the level activates from its players list is the session's playerNum
  // (Session.h): kept for the run, never stored.

  void Start() override;

  /// Chooses hero any (0 or 1) and shows its information panel; bought or not.
  void PlayerSelection(int any);
  /// Buys the first hero when the balance is above 2000.
  void BuyButtonP1();
  /// Buys the second hero when the balance is above 5000.
  void BuyButtonP2();
  /// Hides the buy buttons of what "unlockPlayerNum" says was bought.
  void UnlockPlayers();

 private:
  void buy(int threshold, int price, int unlockValue, int entry);
};
