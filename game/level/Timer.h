#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine
class PlayerHealht;

/// The level's countdown: starts from the time allowed for the chosen level when created, warns
/// in the last second before 11 s, and fails the level through the hero's health when the time
/// is used up, unless the level is already won.
class Timer : public engine::Behaviour {
 public:
  std::vector<float> maxTimer;
  float degradePerc = 0.02f;
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::AudioSource> timerBeep;
  float currentMaxTime = 0;
  float currentTime = 0;
  bool isCountingDown = false;
  engine::Ref<PlayerHealht> m_PlayerHealht;

  void Awake() override;
  void Update() override;

  /// Restarts the countdown from currentMaxTime and refreshes the display.
  void StartTimer();
  /// Removes degradePerc of the level's allowed time from currentMaxTime and restarts; a level
  /// maxTimer lacks is logged and nothing changes.
  void ResetTimer();
  /// One frame of the countdown; fails the level once when it reaches zero unless won.
  void UpdateCounter();
  /// Shows the whole seconds left ("00" format), red only strictly between 11 and 12 s.
  void DisplayTime();

  /// The display text for a number of seconds: its floor with at least two digits ("07", "-01").
  static std::string format(float seconds);

 private:
  /// The health of the hero in play: the linked one while it is active, else the active one.
  PlayerHealht* playingHealth() const;
};
