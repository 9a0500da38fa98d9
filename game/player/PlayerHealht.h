#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

/// The hero's hit points, health bar and blood overlay, first-aid pickups, and the failure path:
/// an overlay at once and, four seconds later, the failure panel with an interstitial.
class PlayerHealht : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> gameOverPanel;
  engine::Ref<engine::GameObject> bloodDamage;
  engine::Ref<engine::Image> healthBar;
  float playerHealth = 10;
  // A melee blow waiting to be applied is the session's damagePlayer (Session.h); blows between
  // two frames count once.
  engine::Ref<engine::GameObject> overPanel;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  /// Reacts to another object touching the hero: "medikit", "water", "DeathArea", "Target".
  void onContact(engine::GameObject& other);
  /// Starts the failure path from outside (the countdown ran out).
  void Gamover();
  /// Shows the failure panel and asks for the "failed" interstitial, the first time only.
  void OverPanel();

  bool dying() const { return isCalled; }
  bool failed() const { return isAdShown; }

 private:
  static constexpr float kFullHealth = 10;

  void showHealth();
  void loseHitPoint();
  void deathSequence();
  engine::Routine blood();

  bool isCalled = false;
  bool isAdShown = false;
};
