#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ads/PlayerPause.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine
class myScript;

/// Runs one level from its start to its success: activates the chosen layout, character and
/// objective, counts the remaining targets every frame, pays the reward when none is left and
/// shows the result sequence. Also holds the level's pause and navigation buttons.
class LevelController : public engine::Behaviour, public PlayerPause {
 public:
  engine::AudioClipPtr coin;
  engine::Ref<engine::AudioSource> audi;
  engine::Ref<engine::GameObject> objectivePanel;
  engine::Ref<engine::GameObject> RateUsPanel;
  engine::Ref<engine::Text> currentDisplay;
  float currentScore = 0;
  engine::Ref<engine::Text> gainedDisplay;
  float gainedScore = 0;
  float duration = 0.5f;
  engine::Ref<engine::Text> displayScore;
  engine::Ref<engine::GameObject> pausePanel;
  int score = 100;
  engine::Ref<engine::GameObject> successPanel;
  engine::Ref<engine::Text> coinText;
  std::vector<engine::Ref<engine::GameObject>> levels;
  std::vector<engine::Ref<engine::GameObject>> levelObjective;
  std::vector<engine::Ref<engine::GameObject>> players;
  std::vector<engine::Ref<engine::GameObject>> PlayerButtons;
  engine::Ref<engine::Text> totalEnimes;
  bool once = true;
  engine::Ref<engine::Text> CoinsGet;
  engine::Ref<engine::GameObject> levelComplte;
  std::vector<engine::Ref<engine::GameObject>> SelectionPlayer;
  int PlayerNumber = 0;
  std::vector<engine::Ref<engine::GameObject>> NormalMode;
  std::vector<engine::Ref<engine::GameObject>> HardMode;
  std::vector<engine::Ref<engine::GameObject>> ViviveMode;
  engine::Ref<myScript> My_script;

  // The level's launch-wide flags next and completeTimer live in the session (Session.h).

  void Start() override;
  void Update() override;
  /// The pause panel is up: the end of an advertisement leaves the game paused behind it.
  bool playerPauseUp() const override;

  /// Activates entry num of players and PlayerButtons and deactivates the others; an index
  /// either list lacks is logged and changes nothing.
  void PlayerActive(int num);
  /// Activates the level and objective at LevelNum, deactivates the others; an index either list
  /// lacks is logged and changes nothing.
  void LevelControllers();
  /// Asks the ad manager, when there is one, to watch the network connection.
  void netCheck();
  /// Shows the result panel with the balance, the balance before the level and the reward.
  void Scess();
  /// Pays the 150-coin bonus of a watched rewarded advertisement.
  void onTwoXReward();

  /// Counts the whole balance up on displayScore over duration / 0.2 s of game time, after
  /// paying the fixed 50-coin bonus.
  engine::Routine ScoreInc();
  /// Counts the reward up on gainedDisplay, credits it, then starts CurrentInc. The level flow
  /// never starts it: the reward is already paid at success.
  engine::Routine GainedInc();
  /// Counts the balance before the reward up on currentDisplay and credits it. Not started by
  /// the level flow either.
  engine::Routine CurrentInc();

  void PauseButton();
  void ResumeButton();
  void GoToMenu();
  void GoToLevelSelection();
  void RestartButton();
  void CrossButton();
  void CrossButtonOfObjectivePanel();
  /// Opens the rating page, the app config's "rateUs" address; an empty one opens nothing.
  void RateUsButton();
  /// Open the store pages of two other games ("otherGame1", "otherGame2" in the app config).
  void OtherGameButton1();
  void OtherGameButton2();

 private:
  /// Pauses, or resumes when paused; does nothing once the level is decided.
  void pauseKey();
  void activateLayout();
  void activateSelectionPlayer();
  void succeed();
  void openNextLevel();
  engine::Routine countUp(engine::Ref<engine::Text> display, float target, const char* suffix);
};
