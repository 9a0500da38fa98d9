#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class LevelController;
class Timer;

/// The success panel's sums and stars. The balance the level started with, the coins picked up
/// in the streets, the level's reward (with the count-up's bonus) and a watched video's bonus are
/// each a row, so the rows add up to the new balance the panel counts up to. The stars follow a
/// rule the panel states: one for the win, one for ending with at least half the hero's health,
/// one for ending with at least a third of the countdown left.
class ResultSheet : public engine::Behaviour {
 public:
  engine::Ref<LevelController> levelControl;
  engine::Ref<Timer> timer;
  engine::Ref<engine::GameObject> successPanel;
  engine::Ref<engine::Text> beforeText;
  engine::Ref<engine::Text> pickedText;
  engine::Ref<engine::Text> rewardText;
  engine::Ref<engine::Text> bonusText;
  /// The video bonus's row, shown once a bonus was paid.
  engine::Ref<engine::GameObject> bonusRow;
  std::vector<engine::Ref<engine::Image>> stars;
  /// Share of full health, and of the level's countdown, that earns the second and third star.
  float healthShare = 0.5f;
  /// The hero's health at the start of a level.
  float fullHealth = 10;
  float timeShare = 1.0f / 3.0f;

  void Start() override;
  void Update() override;

  /// Stars for a won level: 1, plus one for each share reached.
  static int starsFor(float health, float fullHealth, float timeLeft, float timeAllowed, float healthShare,
                      float timeShare);

  int earned() const { return starCount; }
  int startBalance() const { return atStart; }

 private:
  void recordWin();
  void fill();

  int atStart = 0;
  bool won = false;
  int starCount = 0;
  /// The balance when the panel opened (the reward and its bonus paid), and the last one shown.
  int atOpening = -1;
  int shownBalance = -1;
};
