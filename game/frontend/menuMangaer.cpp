/*
 * Moves the player between menu panels by switching game objects on and off, and leaves the
 * choices where the level finds them: the mode in the settings store, the level index in the
 * session. Start has two paths, chosen by the session's next flag: the ordinary menu, or a timed
 * return to the level selection. The coin balance lives in the settings store and is read afresh
 * whenever it is shown or paid into. Interstitials are requested at several of the panel changes.
 */
#include "game/frontend/menuMangaer.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scenes.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "game/ads/MyAdsManager.h"
#include "game/ads/RUZ_AdsManager.h"
#include "game/frontend/FrontendSteps.h"
#include "game/session/SceneList.h"
#include "game/session/Session.h"
#include "game/session/SettingsKeys.h"

using namespace engine;
using frontend::setActive;

namespace {
int balance() { return settings().getInt(keys::Score); }
}  // namespace

void menuMangaer::Start() {
  setActive(ModeSelection, true);
  // Set by LevelController::GoToLevelSelection before it loads the menu. It is cleared below, so
  // the next visit starts at the ordinary menu again. The level selection panel is left alone on
  // this path, because the coroutine switches it on at the end.
  if (session().next) {
    UnlockNlock();
    StartCoroutine(waitForlevelSelection());
    setActive(startPanel, false);
    session().next = false;
  } else {
    setActive(levelSelectionPanel, false);
  }
  audi = getComponent<AudioSource>();
  RUZ_AdsManager::ShowBanner();
  showBalance();
  Invoke("netCheck", 1);
}

void menuMangaer::FixedUpdate() {
  if (!once) return;
  StartCoroutine(ScoreInc());
  // Cleared after the first start, otherwise each physics step would launch another count-up.
  once = false;
}

void menuMangaer::showBalance() {
  std::string text = std::to_string(balance());
  frontend::showText(displayScore, text);
  frontend::showText(MainmenuScore, text);
}

// Counts on scaled time at a fifth of its speed: a duration of 0.5 takes about 2.5 seconds. With a
// balance of 3000 and progress at 0.25, the factor is 0.5 and the text shows 1500. The balance is
// read again each frame, so a reward paid during the count is included.
Routine menuMangaer::ScoreInc() {
  float progress = 0;
  float factor = 0;
  co_await WaitForNextFrame{};
  for (;;) {
    frontend::showText(displayScore, std::to_string(static_cast<int>(std::floor(balance() * factor))));
    progress += Time::deltaTime() * 0.2f;
    // Tested before the division, so a duration of 0 ends the loop here and never divides by zero.
    if (progress >= duration) break;
    factor = progress / duration;
    co_await WaitForNextFrame{};
  }
  // Writes the exact integer, since the loop leaves before its factor reaches 1.
  frontend::showText(displayScore, std::to_string(balance()));
}

// The loading panel stays up for 7 seconds of game time in total, with the interstitial requested
// after the first 6.
Routine menuMangaer::waitForlevelSelection() {
  setActive(loadingPanel2, true);
  co_await WaitForSeconds{6};
  RUZ_AdsManager::ShowInterstitial(PlaceholderName::MainMenu, "mode");
  co_await WaitForSeconds{1};
  setActive(loadingPanel2, false);
  setActive(levelSelectionPanel, true);
}

void menuMangaer::UnlockNlock() {
  int open = settings().getInt(keys::unlockNum);
  // The stored number is the highest open index: with 2 stored, locks 0 to 2 are hidden and those
  // from 3 on are shown.
  for (size_t i = 0; i < locks.size(); ++i) setActive(locks[i], static_cast<int>(i) > open);
}

void menuMangaer::netCheck() {
  // Called by name one second after Start; without an ad manager it does nothing.
  if (auto* ads = MyAdsManager::Instance()) ads->CheckNetworkConnection();
}

void menuMangaer::chooseMode(int mode) {
  // LevelController::activateLayout reads this value to pick its list: 0 takes ViviveMode, 1
  // NormalMode and 2 HardMode.
  settings().setInt(keys::Mode, mode);
  setActive(ModeSelection, false);
}

void menuMangaer::ModeSelectionEasy() { chooseMode(0); }
void menuMangaer::ModeSelectionNormal() { chooseMode(1); }
void menuMangaer::ModeSelectionHard() { chooseMode(2); }
void menuMangaer::ModeSelectionOn() { setActive(ModeSelection, true); }

void menuMangaer::StartButton() {
  frontend::playOnce(audi, selects);
  RUZ_AdsManager::ShowInterstitial(PlaceholderName::MainMenu, "");
  setActive(playerSelection, true);
  setActive(startPanel, false);
}

void menuMangaer::NextFromPlayerselection() {
  // The locks are brought up to date before the panel that shows them opens.
  UnlockNlock();
  frontend::playOnce(audi, selects);
  setActive(levelSelectionPanel, true);
  setActive(playerSelection, false);
  RUZ_AdsManager::ShowInterstitial(PlaceholderName::LevelSelection, "level");
}

void menuMangaer::backOne() {
  setActive(playerSelection, true);
  setActive(levelSelectionPanel, false);
}

void menuMangaer::backTwo() {
  setActive(playerSelection, false);
  setActive(startPanel, true);
}

void menuMangaer::LevelSelection(int any) {
  frontend::playOnce(audi, selects);
  // LevelController uses this index for its levels, objectives and layouts, so it must match the
  // order of those lists.
  session().LevelNum = any;
}

void menuMangaer::PlayButton() {
  frontend::playOnce(audi, selects);
  loadScene(scenes::kLoading1);
}

void menuMangaer::LockImages() {
  setActive(lockimage, true);
  Invoke("HideLockImages", 1.3f);
}

void menuMangaer::HideLockImages() { setActive(lockimage, false); }

void menuMangaer::CrossButton() {
  frontend::playOnce(audi, selects);
  setActive(rateUSPanel, false);
}

void menuMangaer::rateUsPanel_On() { setActive(rateUSPanel, true); }
void menuMangaer::ExitPanel_On() { setActive(ExitPanel, true); }
void menuMangaer::ExitPanel_Off() { setActive(ExitPanel, false); }
void menuMangaer::GameQuit() { platform().quit(); }

void menuMangaer::rerwardedVideoMAx() {
  Ref<menuMangaer> self(this);
  // The video may end after the menu is gone; the reward then finds nobody to pay.
  RUZ_AdsManager::ShowRewardedVideo([self] {
    if (auto* menu = self.get()) menu->addReward();
  });
}

void menuMangaer::addReward() {
  // Stored first and shown afterwards, because showBalance reads the store: 2500 coins become 3500
  // in both texts.
  settings().setInt(keys::Score, balance() + 1000);
  showBalance();
}

// The names "netCheck" and "HideLockImages" are also passed to Invoke above and have to stay the
// same in both places.
SC_COMPONENT(menuMangaer) {
  t.field("selects", &menuMangaer::selects);
  t.field("audi", &menuMangaer::audi);
  t.field("playerSelection", &menuMangaer::playerSelection);
  t.field("rateUSPanel", &menuMangaer::rateUSPanel);
  t.field("duration", &menuMangaer::duration);
  t.field("displayScore", &menuMangaer::displayScore);
  t.field("MainmenuScore", &menuMangaer::MainmenuScore);
  t.field("locks", &menuMangaer::locks);
  t.field("startPanel", &menuMangaer::startPanel);
  t.field("levelSelectionPanel", &menuMangaer::levelSelectionPanel);
  t.field("once", &menuMangaer::once);
  t.field("lockimage", &menuMangaer::lockimage);
  t.field("ExitPanel", &menuMangaer::ExitPanel);
  t.field("ModeSelection", &menuMangaer::ModeSelection);
  t.field("loadingPanel2", &menuMangaer::loadingPanel2);
  t.method("ModeSelectionEasy", &menuMangaer::ModeSelectionEasy);
  t.method("ModeSelectionNormal", &menuMangaer::ModeSelectionNormal);
  t.method("ModeSelectionHard", &menuMangaer::ModeSelectionHard);
  t.method("ModeSelectionOn", &menuMangaer::ModeSelectionOn);
  t.method("StartButton", &menuMangaer::StartButton);
  t.method("NextFromPlayerselection", &menuMangaer::NextFromPlayerselection);
  t.method("backOne", &menuMangaer::backOne);
  t.method("backTwo", &menuMangaer::backTwo);
  t.method("LevelSelection", &menuMangaer::LevelSelection);
  t.method("PlayButton", &menuMangaer::PlayButton);
  t.method("LockImages", &menuMangaer::LockImages);
  t.method("HideLockImages", &menuMangaer::HideLockImages);
  t.method("CrossButton", &menuMangaer::CrossButton);
  t.method("rateUsPanel_On", &menuMangaer::rateUsPanel_On);
  t.method("ExitPanel_On", &menuMangaer::ExitPanel_On);
  t.method("ExitPanel_Off", &menuMangaer::ExitPanel_Off);
  t.method("GameQuit", &menuMangaer::GameQuit);
  t.method("rerwardedVideoMAx", &menuMangaer::rerwardedVideoMAx);
  t.method("addReward", &menuMangaer::addReward);
  t.method("UnlockNlock", &menuMangaer::UnlockNlock);
  t.method("netCheck", &menuMangaer::netCheck);
  t.method("ScoreInc", &menuMangaer::ScoreInc);
  t.method("waitForlevelSelection", &menuMangaer::waitForlevelSelection);
}
