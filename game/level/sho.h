#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}
class LevelController;

/// The rewarded-offer panel of the level-complete screen: counts down "3", "2", "1" and offers a
/// rewarded interstitial paying the level bonus, or shows an interstitial when none is loaded;
/// 2 s of game time after it starts it reveals its two buttons and pauses the game.
class sho : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> b1;
  engine::Ref<engine::GameObject> b2;
  engine::Ref<engine::GameObject> countDownPanel;
  engine::Ref<engine::GameObject> RewardedPanel;
  engine::Ref<engine::Text> CountText;
  engine::Ref<LevelController> levelControl;

  void Start() override;
  /// The reward action: pays the bonus and swaps the countdown panel for the rewarded panel.
  void onRewarded();
  /// The skip action and the skip button: stops the countdown, asks for an interstitial 0.3 s
  /// later; the buttons are still revealed (once) when their time comes.
  void onSkip();

  engine::Routine Offer();
  engine::Routine CountDown();
  engine::Routine ShowInterstitialAfter(float delay);
  engine::Routine RevealButtonsAfter(float delay);

 private:
  void revealButtons();

  bool buttonsRevealed_ = false;
  double revealAt_ = -1;  // game time the buttons are due, once the offer has reached its wait
};
