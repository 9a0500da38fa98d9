/*
 * Runs the offer shown when a level is complete: a counted-down rewarded advertisement if one is
 * ready, otherwise an interstitial. Alongside it, two buttons appear after a wait in game time,
 * and showing them stops that time. Skipping the advertisement cancels the running routines and
 * schedules the buttons again, and a flag keeps them from being revealed twice.
 */
#include "game/level/sho.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "game/ads/MyAdsManager.h"
#include "game/ads/RUZ_AdsManager.h"
#include "game/level/LevelController.h"

using engine::Debug;

namespace {
constexpr float kRevealAfter = 2.0f;  // game seconds from the offer to the buttons

void setActive(const engine::Ref<engine::GameObject>& object, bool on) {
  if (auto* go = object.get()) go->setActive(on);
}
}  // namespace

void sho::Start() {
  Debug::Log("start");
  StartCoroutine(Offer());
}

engine::Routine sho::Offer() {
  co_await engine::WaitForSecondsRealtime{0.1f};
  // Neither branch is awaited, so the buttons' wait starts at once, even without a manager.
  if (MyAdsManager* manager = MyAdsManager::Instance()) {
    if (manager->IsRewardedInterstitialAdReady())
      StartCoroutine(CountDown());
    else
      StartCoroutine(ShowInterstitialAfter(0.1f));
  }
  Debug::Log("showwww");
  // Kept so that onSkip can work out how much of the wait is left.
  revealAt_ = engine::Time::time() + kRevealAfter;
  co_await engine::WaitForSeconds{kRevealAfter};
  revealButtons();
}

// The count takes 2.4 real seconds, longer than the buttons' wait at normal speed; real-time waits
// let it finish after revealButtons has stopped game time.
engine::Routine sho::CountDown() {
  setActive(countDownPanel, true);
  if (auto* t = CountText.get()) t->text = "3";
  co_await engine::WaitForSecondsRealtime{1.2f};
  if (auto* t = CountText.get()) t->text = "2";
  co_await engine::WaitForSecondsRealtime{1.2f};
  if (auto* t = CountText.get()) t->text = "1";
  // The callbacks look the panel up again when they run and do nothing if it is gone.
  engine::Ref<sho> self(this);
  RUZ_AdsManager::ShowRewardedInterstitial(
      [self] {
        if (auto* panel = self.get()) panel->onRewarded();
      },
      [self] {
        if (auto* panel = self.get()) panel->onSkip();
      });
}

engine::Routine sho::ShowInterstitialAfter(float delay) {
  co_await engine::WaitForSecondsRealtime{delay};
  RUZ_AdsManager::ShowInterstitial(PlaceholderName::OnComplete, "mode");
}

engine::Routine sho::RevealButtonsAfter(float delay) {
  co_await engine::WaitForSeconds{delay};
  revealButtons();
}

void sho::onRewarded() {
  if (auto* level = levelControl.get()) level->onTwoXReward();
  setActive(countDownPanel, false);
  setActive(RewardedPanel, true);
}

void sho::onSkip() {
  // Must come before the new routines start, or it would stop them too.
  StopAllCoroutines();
  setActive(countDownPanel, false);
  StartCoroutine(ShowInterstitialAfter(0.3f));
  // Stopping the routines also stopped the offer's wait for the buttons; the level-complete
  // screen still needs them, once, at the time they were due.
  if (!buttonsRevealed_) {
    // Due at 12 and skipped at 11.5 leaves 0.5 s; skipped at 13 it leaves 0. A negative revealAt_
    // gets the full wait.
    float remaining =
        revealAt_ < 0 ? kRevealAfter : static_cast<float>(std::max(0.0, revealAt_ - engine::Time::time()));
    StartCoroutine(RevealButtonsAfter(remaining));
  }
}

void sho::revealButtons() {
  if (buttonsRevealed_) return;
  buttonsRevealed_ = true;
  setActive(b1, true);
  setActive(b2, true);
  engine::Time::setTimeScale(0);
}

SC_COMPONENT(sho) {
  t.field("b1", &sho::b1);
  t.field("b2", &sho::b2);
  t.field("countDownPanel", &sho::countDownPanel);
  t.field("RewardedPanel", &sho::RewardedPanel);
  t.field("CountText", &sho::CountText);
  t.field("levelControl", &sho::levelControl);
  t.method("onSkip", &sho::onSkip);
  t.method("onRewarded", &sho::onRewarded);
}
