/*
 * Runs one level from setup to result. Start turns the session's and the store's choices into
 * active objects, then Update watches the number of objects tagged "Target"; at zero the level is
 * won, the reward is paid once and the next level is opened. The result screen follows by a
 * delayed call, while a coroutine counts the balance up. Pausing works through the global time
 * scale, so each way out of the level sets it back to 1 before loading a scene. The balance itself
 * stays in the settings store, and the score fields hold the figures for display.
 */
#include "game/level/LevelController.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Math.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/scene/Scenes.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "game/ads/MyAdsManager.h"
#include "game/ads/RUZ_AdsManager.h"
#include "game/level/ListIndex.h"
#include "game/level/Saturating.h"
#include "game/session/Addresses.h"
#include "game/session/CharacterOwnership.h"
#include "game/session/SceneList.h"
#include "game/session/Session.h"
#include "game/session/SettingsKeys.h"
#include "game/vehicles/myScript.h"

using namespace engine;

namespace {

constexpr const char* kOwner = "LevelController";

int balance() { return settings().getInt(keys::Score); }
// Payments in this file go through here, which keeps the read, the saturating addition and the
// write together.
void addToBalance(int amount) { settings().setInt(keys::Score, saturating::add(balance(), amount)); }

void show(const Ref<Text>& text, int value) {
  if (auto* t = text.get()) t->text = std::to_string(value);
}

void setActive(const Ref<GameObject>& object, bool active) {
  if (auto* go = object.get()) go->setActive(active);
}

}  // namespace

void LevelController::Start() {
  // Clears the mark left by the last completed level; while it is set, pauseKey refuses to pause.
  session().completeTimer = false;
  activateLayout();
  // The time scale is global and may still be 0 from a pause, so the level sets it itself.
  Time::setTimeScale(1);
  PlayerActive(session().playerNum);
  LevelControllers();
  audi = getComponent<AudioSource>();
  My_script = findObjectOfType<myScript>();
  // A second, separate choice: PlayerNumber comes from the store and picks from SelectionPlayer,
  // while the session's playerNum picks from players and PlayerButtons.
  PlayerNumber = settings().getInt(keys::SelectedPlayer);
  // A character never bought (an older build stored whatever the carousel showed) is not played.
  if (characters::locked(PlayerNumber)) PlayerNumber = 0;
  activateSelectionPlayer();
  if (auto* s = My_script.get()) s->getOutFromCar();
  Invoke("netCheck", 1);
}

// Switches one layout on and none off, so the other layouts keep the state the scene gave them.
// The mode picks the list and LevelNum the entry: mode 2 with level 3 activates HardMode[3].
void LevelController::activateLayout() {
  const int mode = settings().getInt(keys::Mode);
  const std::vector<Ref<GameObject>>* list = nullptr;
  const char* listName = "";
  if (mode == 1) list = &NormalMode, listName = "NormalMode";
  if (mode == 2) list = &HardMode, listName = "HardMode";
  if (mode == 0) list = &ViviveMode, listName = "ViviveMode";
  if (!list) return;  // any other mode shows no layout
  if (level::hasEntry(*list, session().LevelNum, kOwner, listName))
    setActive((*list)[static_cast<size_t>(session().LevelNum)], true);
}

void LevelController::activateSelectionPlayer() {
  if (level::hasEntry(SelectionPlayer, PlayerNumber, kOwner, "SelectionPlayer"))
    setActive(SelectionPlayer[static_cast<size_t>(PlayerNumber)], true);
}

bool LevelController::playerPauseUp() const {
  // A missing panel counts as not paused.
  const GameObject* panel = pausePanel.get();
  return panel && panel->activeInHierarchy();
}

void LevelController::PlayerActive(int num) {
  // Both lists are checked before anything changes, so an index missing from either leaves the
  // characters and their buttons as they were.
  if (!level::hasEntry(players, num, kOwner, "players")) return;
  if (!level::hasEntry(PlayerButtons, num, kOwner, "PlayerButtons")) return;
  for (size_t i = 0; i < players.size(); ++i) setActive(players[i], static_cast<int>(i) == num);
  for (size_t i = 0; i < PlayerButtons.size(); ++i) setActive(PlayerButtons[i], static_cast<int>(i) == num);
}

void LevelController::LevelControllers() {
  const int chosen = session().LevelNum;
  if (!level::hasEntry(levels, chosen, kOwner, "levels")) return;
  if (!level::hasEntry(levelObjective, chosen, kOwner, "levelObjective")) return;
  // Follows the length of levels; the inner check covers a shorter objective list. Each objective
  // is set just before its level. With index 1 chosen, entry 1 of both lists goes on and the
  // others go off.
  for (size_t i = 0; i < levels.size(); ++i) {
    const bool isChosen = static_cast<int>(i) == chosen;
    if (i < levelObjective.size()) setActive(levelObjective[i], isChosen);
    setActive(levels[i], isChosen);
  }
}

void LevelController::netCheck() {
  if (auto* ads = MyAdsManager::Instance()) ads->CheckNetworkConnection();
}

void LevelController::Update() {
  // Escape, which is also the phone's Back key, pauses and resumes.
  if (Input::getKeyDown(KeyCode::Escape)) pauseKey();
  show(CoinsGet, balance());
  // Counted anew each frame, so destroyed or added targets need no bookkeeping. The same number
  // feeds the display and decides the win.
  const size_t remaining = gameObject().world().countWithTag("Target");
  show(totalEnimes, static_cast<int>(remaining));
  if (remaining != 0) return;
  // The count stays at zero after the win, so once keeps the reward from being paid again on later
  // frames.
  if (once) succeed();
  openNextLevel();
}

void LevelController::succeed() {
  setActive(levelComplte, true);
  // From here on the Escape key no longer opens the pause panel.
  session().completeTimer = true;
  Invoke("Scess", 4);
  Debug::Log("SHow");
  // The level index multiplies the reward: a score of 100 pays 300 on level 3. Index 0 is left out
  // because it would reduce the reward to nothing, so levels 0 and 1 pay the same.
  if (session().LevelNum != 0) score = saturating::multiply(score, session().LevelNum);
  gainedScore = static_cast<float>(score);
  // Taken before the reward is added, so it holds the balance the player had on finishing. With
  // 1000 coins and a reward of 400, currentScore is 1000 and the store then holds 1400.
  currentScore = static_cast<float>(balance());
  addToBalance(score);
  Debug::Log("score is :" + std::to_string(balance()));
  StartCoroutine(ScoreInc());
  once = false;
  if (auto* s = My_script.get()) s->getOutFromCar();
}

// Runs on every frame without targets; after the first write the stored index has moved past
// LevelNum, so a level opens its successor once, and only when it was the highest open one.
void LevelController::openNextLevel() {
  const int unlocked = settings().getInt(keys::unlockNum);
  // With level 2 played and 2 stored, 3 is written, and the next frame finds 3 against 2 and does
  // nothing. The INT_MAX test keeps the addition from overflowing.
  if (unlocked == session().LevelNum && unlocked != INT_MAX) settings().setInt(keys::unlockNum, unlocked + 1);
}

// Called by name four seconds after the win. The first two figures are those succeed recorded,
// while the last is read now and includes payments made since.
void LevelController::Scess() {
  setActive(successPanel, true);
  show(currentDisplay, saturating::toInt(std::llround(currentScore)));
  show(gainedDisplay, saturating::toInt(std::llround(gainedScore)));
  show(coinText, balance());
}

void LevelController::onTwoXReward() {
  // A fixed 150 coins, whatever the level earned.
  addToBalance(150);
  show(coinText, balance());
}

Routine LevelController::ScoreInc() {
  if (auto* source = audi.get(); source && coin) source->playOneShot(coin, 1);
  // Each run of this coroutine pays 50 coins, before counting starts, so the rising figure already
  // includes them.
  addToBalance(50);
  // The count runs on scaled time at a fifth of its speed, so it holds still while paused and
  // takes duration / 0.2 seconds at any frame rate. The balance is read afresh each frame so a
  // bonus paid meanwhile lands in the final figure.
  float progress = 0;
  // A duration of 0 skips the loop and goes straight to the final figure. With 0.5, progress of
  // 0.25 shows half the balance.
  while (progress < duration) {
    co_await WaitForNextFrame{};
    const double factor = mathf::clamp01(progress / duration);
    show(displayScore, static_cast<int>(balance() * factor));
    progress += Time::deltaTime() * 0.2f;
  }
  Debug::Log(std::to_string(balance()) + "total ");
  show(displayScore, balance());
}

// Counts a fixed target up on the given text, then pays that target into the balance. The payment
// follows the loop, so a count stopped early pays nothing. The text reference and target are
// copies, so later changes to the fields do not disturb a running count; suffix is a plain pointer
// and must outlive the coroutine, as the string literals passed here do.
Routine LevelController::countUp(Ref<Text> display, float target, const char* suffix) {
  if (auto* source = audi.get(); source && coin) source->playOneShot(coin, 1);
  float progress = 0;
  while (progress < duration) {
    co_await WaitForNextFrame{};
    show(display, static_cast<int>(target * mathf::clamp01(progress / duration)));
    progress += Time::deltaTime() * 0.2f;
  }
  const int figure = saturating::toInt(std::llround(target));
  show(display, figure);
  addToBalance(figure);
  Debug::Log(std::to_string(figure) + suffix);
}

Routine LevelController::GainedInc() {
  // Waits for the gained count to finish, payment included, before the current count starts, so
  // the two never run together from here.
  co_await StartCoroutine(countUp(gainedDisplay, gainedScore, "gained "));
  StartCoroutine(CurrentInc());
}

Routine LevelController::CurrentInc() { co_await StartCoroutine(countUp(currentDisplay, currentScore, "Current ")); }

void LevelController::PauseButton() {
  Time::setTimeScale(0);
  setActive(pausePanel, true);
  RUZ_AdsManager::ShowInterstitial(PlaceholderName::OnPause, "mode");
}

void LevelController::pauseKey() {
  GameObject* pause = pausePanel.get();
  // Without a panel the key does nothing; pausing would stop time with nothing on screen to resume
  // it.
  if (!pause) return;
  if (pause->activeInHierarchy()) {
    ResumeButton();
    return;
  }
  // A time scale of 0 while the pause panel is down means something else has stopped the game, and
  // a resume would set it running again.
  if (session().completeTimer || Time::timeScale() == 0) return;
  // A result or failure screen in front of the pause panel keeps its own buttons.
  if (Transform* parent = pause->transform().parent()) {
    const auto& siblings = parent->children();
    // Later siblings lie in front. With the pause panel at index 3 of 6 children, 4 and 5 are
    // checked, and one active object among them blocks the pause.
    for (size_t i = static_cast<size_t>(pause->transform().siblingIndex()) + 1; i < siblings.size(); ++i)
      if (siblings[i]->gameObject().activeSelf()) return;
  }
  PauseButton();
}

void LevelController::ResumeButton() {
  Time::setTimeScale(1);
  setActive(pausePanel, false);
}

void LevelController::GoToMenu() {
  // Reset before loading, because the menu's timed steps wait in game time and would stand still
  // at a scale of 0.
  Time::setTimeScale(1);
  engine::loadScene(scenes::kMenu);
}

void LevelController::GoToLevelSelection() {
  // Tells menuMangaer::Start to lead to the level selection; it has to be set before the scene
  // loads.
  session().next = true;
  Time::setTimeScale(1);
  engine::loadScene(scenes::kMenu);
}

void LevelController::RestartButton() {
  Time::setTimeScale(1);
  // Goes back through the cutscene. LevelNum stays in the session, so the same level is set up
  // again.
  engine::loadScene(scenes::kCutScene);
}

void LevelController::CrossButton() { setActive(RateUsPanel, false); }
void LevelController::CrossButtonOfObjectivePanel() { setActive(objectivePanel, false); }
void LevelController::RateUsButton() { addresses::open("rateUs"); }
void LevelController::OtherGameButton1() { addresses::open("otherGame1"); }
void LevelController::OtherGameButton2() { addresses::open("otherGame2"); }

// "netCheck" and "Scess" are also used as Invoke names above, so the strings here and there have
// to match.
SC_COMPONENT(LevelController) {
  t.field("coin", &LevelController::coin);
  t.field("audi", &LevelController::audi);
  t.field("objectivePanel", &LevelController::objectivePanel);
  t.field("RateUsPanel", &LevelController::RateUsPanel);
  t.field("currentDisplay", &LevelController::currentDisplay);
  t.field("currentScore", &LevelController::currentScore);
  t.field("gainedDisplay", &LevelController::gainedDisplay);
  t.field("gainedScore", &LevelController::gainedScore);
  t.field("duration", &LevelController::duration);
  t.field("displayScore", &LevelController::displayScore);
  t.field("pausePanel", &LevelController::pausePanel);
  t.field("score", &LevelController::score);
  t.field("successPanel", &LevelController::successPanel);
  t.field("coinText", &LevelController::coinText);
  t.field("levels", &LevelController::levels);
  t.field("levelObjective", &LevelController::levelObjective);
  t.field("players", &LevelController::players);
  t.field("PlayerButtons", &LevelController::PlayerButtons);
  t.field("totalEnimes", &LevelController::totalEnimes);
  t.field("once", &LevelController::once);
  t.field("CoinsGet", &LevelController::CoinsGet);
  t.field("levelComplte", &LevelController::levelComplte);
  t.field("SelectionPlayer", &LevelController::SelectionPlayer);
  t.field("PlayerNumber", &LevelController::PlayerNumber);
  t.field("NormalMode", &LevelController::NormalMode);
  t.field("HardMode", &LevelController::HardMode);
  t.field("ViviveMode", &LevelController::ViviveMode);
  t.field("My_script", &LevelController::My_script);

  t.method("PlayerActive", &LevelController::PlayerActive);
  t.method("LevelControllers", &LevelController::LevelControllers);
  t.method("netCheck", &LevelController::netCheck);
  t.method("Scess", &LevelController::Scess);
  t.method("onTwoXReward", &LevelController::onTwoXReward);
  t.method("ScoreInc", &LevelController::ScoreInc);
  t.method("GainedInc", &LevelController::GainedInc);
  t.method("CurrentInc", &LevelController::CurrentInc);
  t.method("PauseButton", &LevelController::PauseButton);
  t.method("ResumeButton", &LevelController::ResumeButton);
  t.method("GoToMenu", &LevelController::GoToMenu);
  t.method("GoToLevelSelection", &LevelController::GoToLevelSelection);
  t.method("RestartButton", &LevelController::RestartButton);
  t.method("CrossButton", &LevelController::CrossButton);
  t.method("CrossButtonOfObjectivePanel", &LevelController::CrossButtonOfObjectivePanel);
  t.method("RateUsButton", &LevelController::RateUsButton);
  t.method("OtherGameButton1", &LevelController::OtherGameButton1);
  t.method("OtherGameButton2", &LevelController::OtherGameButton2);
}
