/*
 * Keeps the chosen hero in the session and the purchases in the settings store, and makes the
 * information panels and buy buttons follow them. Start selects hero 0 and then hides the buttons
 * of what was bought earlier. Both purchases share one routine that checks the balance, records
 * the unlock, takes the price and updates the screen.
 */
#include "game/frontend/PlayerSelectionManger.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeBuilder.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/FrontendSteps.h"
#include "game/level/ListIndex.h"
#include "game/session/Session.h"
#include "game/session/SettingsKeys.h"

using namespace engine;
using frontend::setActive;

namespace {

constexpr const char* kOwner = "PlayerSelectionManger";

void setEntry(const std::vector<Ref<GameObject>>& list, int index, bool active, const char* listName) {
  if (level::hasEntry(list, index, kOwner, listName)) setActive(list[static_cast<size_t>(index)], active);
}

}  // namespace

void PlayerSelectionManger::Start() {
  // Fetched first, because PlayerSelection plays its sound through this source.
  audi = getComponent<AudioSource>();
  PlayerSelection(0);
  UnlockPlayers();
}

void PlayerSelectionManger::PlayerSelection(int any) {
  frontend::playOnce(audi, selectPlayer);
  session().playerNum = any;
  // Stops after two panels, or earlier when the list is shorter. A value other than 0 or 1 matches
  // neither index and hides both.
  for (int i = 0; i < 2 && static_cast<size_t>(i) < playerInfo.size(); ++i)
    setActive(playerInfo[static_cast<size_t>(i)], i == any);
}

void PlayerSelectionManger::UnlockPlayers() {
  int unlocked = settings().getInt(keys::unlockPlayerNum);
  // A stored 1 hides entry 0; a stored 2 passes both tests and hides both entries.
  if (unlocked >= 1) setEntry(buyButtons, 0, false, "buyButtons");
  if (unlocked > 1) setEntry(buyButtons, 1, false, "buyButtons");
}

void PlayerSelectionManger::buy(int threshold, int price, int unlockValue, int entry) {
  frontend::playOnce(audi, selectPlayer);
  int score = settings().getInt(keys::Score);
  // The thresholds lie one above the prices: for the first hero a balance of 2000 is refused,
  // while 2001 leaves 1 coin. A refusal comes after the sound but before anything is stored.
  if (score < threshold) return;
  // The record only ever rises: 2 already stands for both heroes, so buying the first one after
  // the second must not bring the second one's buy button back.
  const int recorded = settings().getInt(keys::unlockPlayerNum);
  settings().setInt(keys::unlockPlayerNum, std::max(recorded, unlockValue));
  settings().setInt(keys::Score, score - price);
  setEntry(buyButtons, entry, false, "buyButtons");
  frontend::showText(displayScore, std::to_string(score - price));
}

void PlayerSelectionManger::BuyButtonP1() { buy(2001, 2000, 1, 0); }

void PlayerSelectionManger::BuyButtonP2() { buy(5001, 5000, 2, 1); }

SC_COMPONENT(PlayerSelectionManger) {
  t.field("selectPlayer", &PlayerSelectionManger::selectPlayer);
  t.field("audi", &PlayerSelectionManger::audi);
  t.field("displayScore", &PlayerSelectionManger::displayScore);
  t.field("buyButtons", &PlayerSelectionManger::buyButtons);
  t.field("playerInfo", &PlayerSelectionManger::playerInfo);
  t.method("PlayerSelection", &PlayerSelectionManger::PlayerSelection);
  t.method("BuyButtonP1", &PlayerSelectionManger::BuyButtonP1);
  t.method("BuyButtonP2", &PlayerSelectionManger::BuyButtonP2);
  t.method("UnlockPlayers", &PlayerSelectionManger::UnlockPlayers);
}
