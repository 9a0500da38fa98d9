/*
 * Pages through the characters and sells the locked ones, with the settings store as the lasting
 * record of coins, purchases and the chosen character. Menu buttons arrive through playerSelection
 * and unLockButtons, which move the index or spend coins and then switch models, locks and panels
 * to match. Update runs beside them: it reloads the balance every frame and clears the buttons of
 * a newly bought character once, tracked by the bybtn flags that Start resets.
 */
#include "game/frontend/PlayerSelection.h"

#include <array>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/FrontendSteps.h"
#include "game/level/ListIndex.h"
#include "game/session/CharacterOwnership.h"
#include "game/session/SettingsKeys.h"

using namespace engine;
using frontend::setActive;

namespace {

constexpr const char* kOwner = "PlayerSelection";
constexpr int kLast = 4;

struct Price {
  std::string_view key;
  int coins;
};
// Characters 1 to 4; character 0 needs no purchase.
constexpr std::array<Price, 5> kPrices{
    {{"", 0}, {keys::Player1, 1000}, {keys::Player2, 3000}, {keys::Player3, 6000}, {keys::Player4, 9000}}};

// The range check comes before the table lookup. Character 0 gives false although it is free, so
// callers have to treat it separately.
bool bought(int character) {
  return character >= 1 && character <= kLast && settings().getInt(kPrices[static_cast<size_t>(character)].key) == 1;
}

// The index is checked before the cast to size_t, where a negative one would become huge. An entry
// the list does not have is skipped.
void setEntry(const std::vector<Ref<GameObject>>& list, int index, bool active, const char* listName) {
  if (level::hasEntry(list, index, kOwner, listName)) setActive(list[static_cast<size_t>(index)], active);
}

void setInteractable(const Ref<Button>& button, bool on) {
  if (auto* b = button.get()) b->interactable = on;
}

}  // namespace

// Clearing the flags makes the first Update handle earlier purchases again. The saved
// "SelectedPlayer" is left alone, so the last owned choice stands until the player pages or buys.
void PlayerSelection::Start() {
  setInteractable(preButton, false);
  selectedPlayer = 0;
  bybtn1 = bybtn2 = bybtn3 = bybtn4 = false;
}

// Returns a reference, so Update's assignment lands in the field itself. The default case serves
// character 4; Update passes only 1 to 4.
bool& PlayerSelection::clearedFlag(int character) {
  switch (character) {
    case 1:
      return bybtn1;
    case 2:
      return bybtn2;
    case 3:
      return bybtn3;
    default:
      return bybtn4;
  }
}

void PlayerSelection::showCash() { frontend::showText(totalCashText, std::to_string(totalCash)); }

void PlayerSelection::Update() {
  // The store overrides the field every frame, so a change to totalCash lasts only if it is also
  // saved under the same key.
  totalCash = settings().getInt(keys::Score);
  showCash();
  static constexpr const char* kClearedLines[] = {"", "by button 1", "", "by button 3", "by button 4"};
  for (int k = 1; k <= kLast; ++k) {
    bool& cleared = clearedFlag(k);
    // After a purchase the flag is still false, so the next Update passes this test and brings up
    // the confirm button, which unLockButtons does not do itself.
    if (!bought(k) || cleared) continue;
    setLock(k, false);
    setActive(PlayerButton, true);
    cleared = true;
    if (*kClearedLines[k]) Debug::Log(kClearedLines[k]);
  }
}

void PlayerSelection::setLock(int character, bool shown) {
  setEntry(lockButtons, character, shown, "lockButtons");
  setEntry(BuyButtons, character, shown, "BuyButtons");
}

void PlayerSelection::setModel(int character, bool shown) { setEntry(playersList, character, shown, "playersList"); }

void PlayerSelection::playerSelection(int choice) {
  switch (choice) {
    case 0:
      Debug::Log("back");
      return;
    case 2:
      return next();
    case 3:
      return previous();
    case 4:
      return purchaseSuccessfullyPanel_Off();
    case 5:
      return notEnoughCashPanel_Off();
    default:
      return;
  }
}

void PlayerSelection::next() {
  // The next button is off on the last character, so the carousel never passes it.
  if (selectedPlayer >= kLast) return;
  setInteractable(preButton, true);
  // The index moves before rememberIfOwned, which reads it. Going from 3 to 4 saves 4 if owned,
  // turns the next button off, hides model 3 and shows model 4.
  selectedPlayer += 1;
  rememberIfOwned();
  if (selectedPlayer >= kLast) setInteractable(nextButton, false);
  setModel(selectedPlayer - 1, false);
  setModel(selectedPlayer, true);
  Update_Locks(selectedPlayer);
}

void PlayerSelection::previous() {
  if (selectedPlayer <= 0) return;
  Debug::Log("back");
  setInteractable(nextButton, true);
  // The old model is hidden while selectedPlayer still points at it; after the decrement the index
  // names the model to show.
  setModel(selectedPlayer, false);
  selectedPlayer -= 1;
  rememberIfOwned();
  if (selectedPlayer == 0) {
    setInteractable(preButton, false);
    Debug::Log("Select Player Number = " + std::to_string(selectedPlayer));
  }
  setModel(selectedPlayer, true);
  Update_Locks(selectedPlayer);
}

void PlayerSelection::Update_Locks(int choice) {
  if (choice < 0 || choice > kLast) return;
  if (choice == 0) {
    // Starts at 0, unlike the loops below, so that the lists' first entries are hidden as well.
    for (int k = 0; k <= kLast; ++k) setLock(k, false);
    setActive(PlayerButton, true);
    return;
  }
  if (bought(choice)) {
    // Every look's lock and buy button goes, not only this one's and the next's: paged on from a
    // locked look, its "Buy" would otherwise stay up beside the bought one, over its confirm
    // button.
    for (int k = 1; k <= kLast; ++k) setLock(k, false);
    setActive(PlayerButton, true);
    return;
  }
  // For a locked character 3, this shows lock and buy button 3 and hides those of 1, 2 and 4. The
  // confirm button then goes off, so a locked character cannot be confirmed.
  for (int k = 1; k <= kLast; ++k) setLock(k, k == choice);
  setActive(PlayerButton, false);
}

void PlayerSelection::unLockButtons(int unLock) {
  // The argument is one below the character: 1 means character 2, priced 3000. A balance of 3500
  // leaves 500, and exactly 3000 is enough.
  int k = unLock + 1;
  if (k < 1 || k > kLast) return;
  const Price& price = kPrices[static_cast<size_t>(k)];
  if (totalCash < price.coins) return notEnoughCashPanel_On();
  setLock(k, false);
  purchaseSuccessfullyPanel_On();
  totalCash -= price.coins;
  // Saved at once, because Update would otherwise bring back the old balance on its next run.
  settings().setInt(keys::Score, totalCash);
  showCash();
  // Stored before rememberIfOwned below asks whether the character is still locked.
  settings().setInt(price.key, 1);
  // The character on show was just bought, so it is now the one the level plays.
  if (k == selectedPlayer) rememberIfOwned();
  purchaseSuccessfullyPanel_On();
}

// Paging past a locked character must not make the level play it: only an owned one is kept.
void PlayerSelection::rememberIfOwned() {
  // When the character is locked, the earlier saved choice stays in place.
  if (!characters::locked(selectedPlayer)) settings().setInt(keys::SelectedPlayer, selectedPlayer);
}

// Both panels switch playerModels opposite to themselves, so each opening needs its matching Off
// call to bring the models back.
void PlayerSelection::purchaseSuccessfullyPanel_On() {
  setActive(purchaseSuccessfullyPanel, true);
  setActive(playerModels, false);
}

void PlayerSelection::purchaseSuccessfullyPanel_Off() {
  setActive(purchaseSuccessfullyPanel, false);
  setActive(playerModels, true);
}

void PlayerSelection::notEnoughCashPanel_On() {
  setActive(notEnoughtCashPanel, true);
  setActive(playerModels, false);
}

void PlayerSelection::notEnoughCashPanel_Off() {
  setActive(notEnoughtCashPanel, false);
  setActive(playerModels, true);
}

// next and previous are not registered by name; they are reached through playerSelection with 2
// and 3.
SC_COMPONENT(PlayerSelection) {
  t.field("purchaseSuccessfullyPanel", &PlayerSelection::purchaseSuccessfullyPanel);
  t.field("notEnoughtCashPanel", &PlayerSelection::notEnoughtCashPanel);
  t.field("playerModels", &PlayerSelection::playerModels);
  t.field("playersList", &PlayerSelection::playersList);
  t.field("lockButtons", &PlayerSelection::lockButtons);
  t.field("BuyButtons", &PlayerSelection::BuyButtons);
  t.field("nextButton", &PlayerSelection::nextButton);
  t.field("preButton", &PlayerSelection::preButton);
  t.field("totalCashText", &PlayerSelection::totalCashText);
  t.field("PlayerButton", &PlayerSelection::PlayerButton);
  t.field("selectedPlayer", &PlayerSelection::selectedPlayer);
  t.field("totalCash", &PlayerSelection::totalCash);
  t.field("bybtn1", &PlayerSelection::bybtn1);
  t.field("bybtn2", &PlayerSelection::bybtn2);
  t.field("bybtn3", &PlayerSelection::bybtn3);
  t.field("bybtn4", &PlayerSelection::bybtn4);
  t.method("playerSelection", &PlayerSelection::playerSelection);
  t.method("unLockButtons", &PlayerSelection::unLockButtons);
  t.method("Update_Locks", &PlayerSelection::Update_Locks);
  t.method("purchaseSuccessfullyPanel_On", &PlayerSelection::purchaseSuccessfullyPanel_On);
  t.method("purchaseSuccessfullyPanel_Off", &PlayerSelection::purchaseSuccessfullyPanel_Off);
  t.method("notEnoughCashPanel_On", &PlayerSelection::notEnoughCashPanel_On);
  t.method("notEnoughCashPanel_Off", &PlayerSelection::notEnoughCashPanel_Off);
}
