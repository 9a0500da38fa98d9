#include "game/level/Timer.h"

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "game/level/ListIndex.h"
#include "game/player/PlayerHealht.h"
#include "game/session/Session.h"

using namespace engine;

void Timer::Awake() {
  // Without an allowed time for this level there is nothing to count down from; starting at 0
  // would fail the level on its first frame, so the countdown stays off instead.
  if (!level::hasEntry(maxTimer, session().LevelNum, "Timer", "maxTimer")) {
    DisplayTime();
    return;
  }
  currentMaxTime = currentTime = maxTimer[static_cast<size_t>(session().LevelNum)];
  isCountingDown = true;
  DisplayTime();
}

void Timer::Update() {
  if (isCountingDown) UpdateCounter();
  DisplayTime();
}

void Timer::StartTimer() {
  isCountingDown = true;
  currentTime = currentMaxTime;
  DisplayTime();
}

void Timer::ResetTimer() {
  if (!level::hasEntry(maxTimer, session().LevelNum, "Timer", "maxTimer")) return;
  currentMaxTime -= maxTimer[static_cast<size_t>(session().LevelNum)] * degradePerc;
  currentTime = currentMaxTime;
  isCountingDown = true;
  DisplayTime();
}

void Timer::UpdateCounter() {
  currentTime -= Time::deltaTime();
  if (currentTime <= 0 && !session().completeTimer) {
    currentTime = 0;
    isCountingDown = false;
    if (auto* health = playingHealth()) health->Gamover();
  }
  // A won level keeps counting below zero and is never failed.
  DisplayTime();
}

// The scene links the first hero; with the second one playing, failing the first would open the
// failure panel and ask for the failure advertisement a second time after a fall into water.
PlayerHealht* Timer::playingHealth() const {
  PlayerHealht* linked = m_PlayerHealht.get();
  if (!linked || linked->gameObject().activeInHierarchy()) return linked;
  PlayerHealht* playing = findObjectOfType<PlayerHealht>();
  return playing ? playing : linked;
}

void Timer::DisplayTime() {
  Text* text = timerText.get();
  if (currentTime > 11 && currentTime < 12) {
    if (auto* beep = timerBeep.get()) beep->play();
    if (text) text->color = Color::red();
  } else if (text) {
    text->color = Color::white();
  }
  if (currentTime <= 0)
    if (auto* beep = timerBeep.get()) beep->stop();
  if (text) text->text = format(currentTime);
}

std::string Timer::format(float seconds) {
  const long whole = static_cast<long>(std::floor(seconds));
  std::string digits = std::to_string(std::labs(whole));
  if (digits.size() < 2) digits.insert(0, "0");
  return whole < 0 ? "-" + digits : digits;
}

SC_COMPONENT(Timer) {
  t.field("maxTimer", &Timer::maxTimer);
  t.field("degradePerc", &Timer::degradePerc);
  t.field("timerText", &Timer::timerText);
  t.field("timerBeep", &Timer::timerBeep);
  t.field("currentMaxTime", &Timer::currentMaxTime);
  t.field("currentTime", &Timer::currentTime);
  t.field("isCountingDown", &Timer::isCountingDown);
  t.field("m_PlayerHealht", &Timer::m_PlayerHealht);

  t.method("StartTimer", &Timer::StartTimer);
  t.method("ResetTimer", &Timer::ResetTimer);
  t.method("UpdateCounter", &Timer::UpdateCounter);
  t.method("DisplayTime", &Timer::DisplayTime);
}
