/*
 * Adds ten to the stored coin balance, plays the pickup sound if one is set and destroys the coin.
 */
#include "game/vehicles/CarCOllectCoin.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/store/SettingsStore.h"
#include "game/session/SettingsKeys.h"

using namespace engine;

void CarCOllectCoin::OnTriggerExit(Collider& other) { onExit(other.gameObject()); }

void CarCOllectCoin::onExit(GameObject& other) {
  if (!other.compareTag("Coin")) return;
  // A balance never written reads as 0, so the first coin makes it 10.
  settings().setInt(keys::Score, settings().getInt(keys::Score) + 10);
  if (auto* sound = Coin.get()) sound->play();
  destroy(&other);
}

SC_COMPONENT(CarCOllectCoin) { t.field("Coin", &CarCOllectCoin::Coin); }
