#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class StickmanRenderer;
}  // namespace engine

/// What a player sees and hears when a blow lands on an enemy: the figure flashes, is jolted a
/// little way back from the blow and comes back to where it stood (so a blow never knocks an enemy
/// out of reach of the next one) and, when it has a sound of its own for it, makes it. The flinch
/// itself is each enemy's own "Hit" animation.
class HitReaction : public engine::Behaviour {
 public:
  engine::Color flashColor{1, 1, 1, 1};
  float flashSeconds = 0.12f;
  /// Metres the figure is jolted away from the blow, and the seconds out and back.
  float knockBack = 0.25f;
  float knockSeconds = 0.2f;
  /// Played on every blow; none when the enemy's own hit sound already plays.
  engine::Ref<engine::AudioSource> sound;

  void Start() override;
  void Update() override;
  /// A blow from `from` (the hitting object's position) has landed.
  void react(engine::Vector3 from);

  int reactions() const { return reactions_; }
  bool flashing() const { return flashLeft_ > 0; }

 private:
  engine::Ref<engine::StickmanRenderer> renderer_;
  engine::Color base_{};
  float flashLeft_ = 0;
  engine::Vector3 knockDirection_;
  float knockTime_ = -1;   // seconds into the jolt; below 0 when none runs
  float knockOffset_ = 0;  // metres out at present
  int reactions_ = 0;
};
