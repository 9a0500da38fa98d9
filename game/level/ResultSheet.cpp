/*
 * Turns the balance, sampled at several moments, into the rows and stars of the success panel.
 * Start keeps the opening balance, and Update waits for the controller's once flag to drop, which
 * fixes the stars. When the panel is open, the rows are filled, and filled again whenever the
 * stored balance changes.
 */
#include "game/level/ResultSheet.h"

#include <cmath>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "game/level/LevelController.h"
#include "game/level/Timer.h"
#include "game/player/PlayerHealht.h"
#include "game/session/SettingsKeys.h"

using namespace engine;

namespace {
int balance() { return settings().getInt(keys::Score); }

void show(const Ref<Text>& text, const std::string& value) {
  if (auto* t = text.get()) t->text = value;
}

// Figures in 64 bits: a balance near the top of the stored range plus a reward is past an int.
std::string signedFigure(long long value) { return (value >= 0 ? "+" : "") + std::to_string(value); }

const Color kStarLit{1.0f, 0.824f, 0.247f, 1.0f};
const Color kStarDim{1.0f, 1.0f, 1.0f, 0.18f};
}  // namespace

// With full health 10 and a share of 0.5, 5 health earns the second star. A full value of 0 earns
// none, since an amount of 0 would otherwise reach its share.
int ResultSheet::starsFor(float health, float fullHealth, float timeLeft, float timeAllowed, float healthShare,
                          float timeShare) {
  int n = 1;
  if (fullHealth > 0 && health >= fullHealth * healthShare) ++n;
  if (timeAllowed > 0 && timeLeft >= timeAllowed * timeShare) ++n;
  return n;
}

void ResultSheet::Start() { atStart = balance(); }

void ResultSheet::Update() {
  auto* controller = levelControl.get();
  if (!controller) return;
  // Recorded once, at the win: the countdown runs on afterwards, so a later reading would cost the
  // time star.
  if (!won && !controller->once) recordWin();
  auto* panel = successPanel.get();
  if (!won || !panel || !panel->activeInHierarchy()) return;
  // Taken on the first frame the panel is seen open; whatever the balance gains later counts as
  // bonus.
  if (atOpening < 0) atOpening = balance();
  if (balance() != shownBalance) fill();
}

// A missing hero or timer leaves zeros, which earn no extra star.
void ResultSheet::recordWin() {
  won = true;
  float health = 0, timeLeft = 0, allowed = 0;
  if (auto* hero = gameObject().world().findObjectOfType<PlayerHealht>()) health = hero->playerHealth;
  if (auto* countdown = timer.get()) {
    timeLeft = countdown->currentTime;
    allowed = countdown->currentMaxTime;
  }
  starCount = starsFor(health, fullHealth, timeLeft, allowed, healthShare, timeShare);
}

// Update has already checked the controller. Each row is the step from one balance to the next:
// 200 at the start, 230 before the reward, 380 at opening and 530 now give 200, +30, +150 and
// +150.
void ResultSheet::fill() {
  auto* controller = levelControl.get();
  shownBalance = balance();
  const long long beforeReward = std::llround(controller->currentScore);
  const long long bonus = static_cast<long long>(shownBalance) - atOpening;
  show(beforeText, std::to_string(atStart));
  show(pickedText, signedFigure(beforeReward - atStart));
  show(rewardText, signedFigure(static_cast<long long>(atOpening) - beforeReward));
  show(bonusText, signedFigure(bonus));
  if (auto* row = bonusRow.get()) row->setActive(bonus != 0);
  for (size_t i = 0; i < stars.size(); ++i)
    if (auto* star = stars[i].get()) star->color = static_cast<int>(i) < starCount ? kStarLit : kStarDim;
}

SC_COMPONENT(ResultSheet) {
  t.field("levelControl", &ResultSheet::levelControl);
  t.field("timer", &ResultSheet::timer);
  t.field("successPanel", &ResultSheet::successPanel);
  t.field("beforeText", &ResultSheet::beforeText);
  t.field("pickedText", &ResultSheet::pickedText);
  t.field("rewardText", &ResultSheet::rewardText);
  t.field("bonusText", &ResultSheet::bonusText);
  t.field("bonusRow", &ResultSheet::bonusRow);
  t.field("stars", &ResultSheet::stars);
  t.field("healthShare", &ResultSheet::healthShare);
  t.field("fullHealth", &ResultSheet::fullHealth);
  t.field("timeShare", &ResultSheet::timeShare);
}
