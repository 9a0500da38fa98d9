/*
 * Hit points are lost in two ways, by touching a "Target" object and by the session's damagePlayer
 * flag, read once a frame; both end in the same death test. Death shows the overlay and schedules
 * OverPanel 4 s later. isCalled limits the death sequence to one run, and isAdShown does the same
 * for the failure panel and its interstitial.
 */
#include "game/player/PlayerHealht.h"

#include "engine/core/Debug.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "game/ads/RUZ_AdsManager.h"
#include "game/session/Session.h"

using namespace engine;

namespace {
void setActive(const Ref<GameObject>& object, bool active) {
  if (auto* go = object.get()) go->setActive(active);
}
}  // namespace

void PlayerHealht::Start() { showHealth(); }

// Full health is always 10, whatever the scene starts the hero with.
void PlayerHealht::showHealth() {
  if (auto* bar = healthBar.get()) bar->setFillAmount(playerHealth / kFullHealth);
}

void PlayerHealht::OnTriggerEnter(Collider& other) { onContact(other.gameObject()); }

// Each tag is tested on its own, in this order.
void PlayerHealht::onContact(GameObject& other) {
  if (other.compareTag("medikit")) {
    playerHealth = kFullHealth;
    if (auto* bar = healthBar.get()) bar->setFillAmount(1);
    destroy(&other);
  }
  if (other.compareTag("water")) {
    // Water takes no hit points and leaves isCalled alone, so dying() stays false during these 4
    // s.
    setActive(overPanel, true);
    Invoke("OverPanel", 4);
  }
  // Neither the bar nor the death check follows: the next hit of either kind ends the hero.
  if (other.compareTag("DeathArea")) playerHealth = 0;
  if (other.compareTag("Target")) {
    Debug::Log("Target Hit");
    loseHitPoint();
  }
}

void PlayerHealht::Update() {
  if (session().carButton) setActive(bloodDamage, false);
  if (session().damagePlayer) {
    Debug::Log("DamageTrue");
    playerHealth -= 1;
    showHealth();
    StartCoroutine(blood());
    // Consumes the blow; left set, the flag would cost a point every frame.
    session().damagePlayer = false;
    if (playerHealth <= 0 && !isCalled) deathSequence();
  }
}

void PlayerHealht::loseHitPoint() {
  playerHealth -= 1;
  showHealth();
  if (playerHealth <= 0 && !isCalled) deathSequence();
}

Routine PlayerHealht::blood() {
  setActive(bloodDamage, true);
  co_await WaitForSeconds{0.7f};
  setActive(bloodDamage, false);
}

void PlayerHealht::deathSequence() {
  Debug::Log("Player is dead");
  setActive(overPanel, true);
  Invoke("OverPanel", 4);
  session().damagePlayer = false;
  // Later hits still lower the points, but no longer restart the sequence.
  isCalled = true;
}

void PlayerHealht::Gamover() {
  setActive(overPanel, true);
  Invoke("OverPanel", 4);
}

void PlayerHealht::OverPanel() {
  // Water, death and Gamover can each have a call pending; the first to arrive shows the panel and
  // the others stop here.
  if (isAdShown) return;
  setActive(gameOverPanel, true);
  RUZ_AdsManager::ShowInterstitial(PlaceholderName::OnFailed, "failed");
  isAdShown = true;
}

SC_COMPONENT(PlayerHealht) {
  t.field("gameOverPanel", &PlayerHealht::gameOverPanel);
  t.field("bloodDamage", &PlayerHealht::bloodDamage);
  t.field("healthBar", &PlayerHealht::healthBar);
  t.field("playerHealth", &PlayerHealht::playerHealth);
  t.field("overPanel", &PlayerHealht::overPanel);

  t.method("Gamover", &PlayerHealht::Gamover);
  // The Invoke calls name this method by string, so a rename has to reach them too.
  t.method("OverPanel", &PlayerHealht::OverPanel);
}
