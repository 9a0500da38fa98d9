#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

/// The main menu (scene 2). Leads through the mode question, the start panel, the character
/// selection and the level selection with its locks into "Loading 1"; shows and counts up the
/// coin balance, offers a 1000-coin rewarded video and an exit panel. Coming back from a level by
/// its level-selection button opens the level selection after a short loading panel.
class menuMangaer : public engine::Behaviour {
 public:
  engine::AudioClipPtr selects;
  engine::Ref<engine::AudioSource> audi;
  engine::Ref<engine::GameObject> playerSelection;
  engine::Ref<engine::GameObject> rateUSPanel;
  float duration = 0.5f;
  engine::Ref<engine::Text> displayScore;
  engine::Ref<engine::Text> MainmenuScore;
  std::vector<engine::Ref<engine::GameObject>> locks;
  engine::Ref<engine::GameObject> startPanel;
  engine::Ref<engine::GameObject> levelSelectionPanel;
  // The chosen level index is the session's LevelNum (Session.h): kept for the run, never stored.
  bool once = true;
  engine::Ref<engine::GameObject> lockimage;
  engine::Ref<engine::GameObject> ExitPanel;
  engine::Ref<engine::GameObject> ModeSelection;
  engine::Ref<engine::GameObject> loadingPanel2;

  void Start() override;
  /// Starts the balance count-up on the first physics step of the menu.
  void FixedUpdate() override;

  void ModeSelectionEasy();
  void ModeSelectionNormal();
  void ModeSelectionHard();
  void ModeSelectionOn();
  void StartButton();
  void NextFromPlayerselection();
  void backOne();
  void backTwo();
  /// Chooses level index any; the scene keeps locked levels' buttons covered by their locks.
  void LevelSelection(int any);
  void PlayButton();
  void LockImages();
  void HideLockImages();
  void CrossButton();
  /// Opens the rate-us panel (the start panel's rate button).
  void rateUsPanel_On();
  void ExitPanel_On();
  void ExitPanel_Off();
  void GameQuit();
  /// Asks for a rewarded video that pays addReward only when watched to the end.
  void rerwardedVideoMAx();
  /// Pays the 1000 coins of a watched video and shows the new balance.
  void addReward();
  /// Shows the lock of every level above "unlockNum" and hides the others.
  void UnlockNlock();
  /// Asks the ad manager, when there is one, to watch the network connection.
  void netCheck();

  /// Counts displayScore up from 0 to the balance over duration / 0.2 s of game time.
  engine::Routine ScoreInc();
  /// The way back from a level: loading panel 6 s, interstitial, 1 s, level selection.
  engine::Routine waitForlevelSelection();

 private:
  void chooseMode(int mode);
  void showBalance();
};
