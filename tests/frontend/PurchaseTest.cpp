/*
 * Covers the two ways to buy on the character selection. The carousel holds five characters, keeps
 * each purchase under its own key, "Player" plus the index, and sells at a balance equal to the
 * price; the second screen sells two heroes, records them in the one number unlockPlayerNum and
 * needs more than the price. Tests fill the store first, open the screen with openCharacters() and
 * then compare panels, texts and stored values. Between cases relaunch() resets the run and
 * store.clear() the purchases; a relaunch without the clear is how a test shows that a purchase
 * lasts.
 */
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/frontend/PlayerSelection.h"
#include "game/frontend/PlayerSelectionManger.h"
#include "game/session/Session.h"
#include "tests/frontend/FrontendTestSupport.h"

using namespace fronttest;

namespace {

class PurchaseTest : public FrontendTest {
 protected:
  /// The menu opened at the character selection.
  void openCharacters() {
    // Balances and purchases have to be in the store before this call. Nothing is paged here, so
    // the carousel stands at index 0 afterwards.
    launch(2);
    frame();
    click("Easy");
    click("Start");
    frame();
    ASSERT_TRUE(shown("Character Selection"));
  }
  // Looks among inactive objects too, so a hidden button still reports its own flag. A missing
  // object or one without a Button gives false, the same as a disabled button.
  bool interactable(const std::string& name) {
    auto* go = findAny(name);
    auto* b = go ? go->getComponent<engine::Button>() : nullptr;
    return b && b->interactable;
  }
  int displayedModel() {
    // Stays -1 when no model is shown. With two shown the check fails and the higher index is
    // returned.
    int shownIndex = -1;
    for (int i = 0; i < 5; ++i)
      if (shown("Character " + std::to_string(i))) {
        EXPECT_EQ(shownIndex, -1) << "one model at a time";
        shownIndex = i;
      }
    return shownIndex;
  }
  // From a fresh opening this lands on index n, for n up to 4, where "Next" is switched off.
  void nextTimes(int n) {
    for (int i = 0; i < n; ++i) click("Next");
  }
};

// The character is the carousel index, which also picks the price and the names of the key, lock
// and buy button.
struct BuyCase {
  int character;
  int balance;
  bool bought;
};

TEST_F(PurchaseTest, ABalanceOfExactlyThePriceBuysAndOneCoinLessDoesNot) {
  const std::vector<BuyCase> cases = {{1, 1000, true},  {1, 999, false}, {2, 3000, true},
                                      {3, 5999, false}, {4, 9000, true}, {4, 12000, true}};
  // Index 0 is the character owned from the start. {1, 1000} ends with 0 coins, {4, 12000} with
  // 3000, and {1, 999} keeps its 999.
  const int prices[] = {0, 1000, 3000, 6000, 9000};
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.character) + " with " + std::to_string(c.balance));
    relaunch();
    // The store outlives relaunch(), so without this the purchase of character 1 in the first case
    // would still be there in the second.
    store.clear();
    storeValue("Score", c.balance);
    openCharacters();
    nextTimes(c.character);
    std::string key = "Player" + std::to_string(c.character);
    std::string lock = "Lock " + std::to_string(c.character), buy = "Buy " + std::to_string(c.character);
    EXPECT_TRUE(shown(lock));
    EXPECT_TRUE(shown(buy));
    EXPECT_FALSE(shown("Select")) << "a locked character cannot be confirmed";
    click(buy);
    EXPECT_EQ(shown("Purchase Panel"), c.bought);
    EXPECT_EQ(shown("Not Enough Panel"), !c.bought);
    EXPECT_FALSE(shown("Player Models")) << "the models hide behind either panel";
    EXPECT_EQ(stored(key.c_str()), c.bought ? 1 : 0);
    EXPECT_EQ(stored("Score"), c.bought ? c.balance - prices[c.character] : c.balance);
    EXPECT_EQ(textOf("Total Cash"), std::to_string(stored("Score")));
    EXPECT_EQ(shown(lock), !c.bought);
    // Each outcome has its own panel with its own button, and either one brings the models back.
    click(c.bought ? "Purchase OK" : "Not Enough OK");
    EXPECT_TRUE(shown("Player Models"));
    EXPECT_FALSE(shown("Purchase Panel") || shown("Not Enough Panel"));
    EXPECT_GE(stored("Score"), 0);
  }
}

TEST_F(PurchaseTest, TheCarouselStaysWithinItsFiveCharacters) {
  openCharacters();
  EXPECT_EQ(displayedModel(), 0);
  EXPECT_FALSE(interactable("Previous"));
  EXPECT_TRUE(interactable("Next"));
  for (int i = 1; i <= 4; ++i) {
    click("Next");
    EXPECT_EQ(displayedModel(), i);
  }
  EXPECT_FALSE(interactable("Next")) << "next is off on the last character";
  EXPECT_TRUE(interactable("Previous"));
  // Calls the handler directly, past the disabled button: the index must hold at 4 by itself.
  component<PlayerSelection>()->playerSelection(2);  // even when reached by name
  EXPECT_EQ(displayedModel(), 4);
  for (int i = 3; i >= 0; --i) {
    click("Previous");
    EXPECT_EQ(displayedModel(), i);
  }
  EXPECT_FALSE(interactable("Previous"));
  EXPECT_TRUE(interactable("Next"));
  EXPECT_TRUE(log.has("Select Player Number = 0"));
  EXPECT_EQ(log.count("back"), 4) << "every step back says so";
}

TEST_F(PurchaseTest, PagingStoresOnlyOwnedCharacters) {
  // Character 2 is owned, the others past 0 are locked: paging over them keeps the last owned.
  storeValue("Player2", 1);
  // A choice that differs from the opening index 0, so a write made by merely opening or paging
  // would be noticed.
  storeValue("SelectedPlayer", 2);
  openCharacters();
  std::vector<int> forward, back;
  for (int i = 1; i <= 4; ++i) {
    click("Next");
    forward.push_back(stored("SelectedPlayer"));
  }
  for (int i = 3; i >= 0; --i) {
    click("Previous");
    back.push_back(stored("SelectedPlayer"));
  }
  // Going forward, 1, 3 and 4 are locked and leave the 2 alone, while 2 stores itself. Going back
  // it stays 2 until index 0, which is owned without a key and stores 0.
  EXPECT_EQ(forward, (std::vector<int>{2, 2, 2, 2}));
  EXPECT_EQ(back, (std::vector<int>{2, 2, 2, 0}));
}

TEST_F(PurchaseTest, BuyingTheShownCharacterMakesItTheStoredOne) {
  // Exactly the price of character 1, so nothing is left for character 2.
  storeValue("Score", 1000);
  openCharacters();
  click("Next");
  EXPECT_EQ(stored("SelectedPlayer"), 0) << "character 1 is locked";
  click("Buy 1");
  EXPECT_EQ(stored("Player1"), 1);
  // The choice is stored by the purchase itself, before the panel is closed.
  EXPECT_EQ(stored("SelectedPlayer"), 1);
  click("Purchase OK");
  click("Next");
  click("Buy 2");  // 0 coins left: refused
  EXPECT_TRUE(shown("Not Enough Panel"));
  EXPECT_EQ(stored("SelectedPlayer"), 1);
}

// Paged on from a locked look to a bought one, only the bought one's screen shows: no lock or
// buy button of the look before, and its confirm button takes the press.
TEST_F(PurchaseTest, PagingFromALockedLookToABoughtOneLeavesNoOtherBuyButton) {
  storeValue("Player2", 1);
  openCharacters();
  nextTimes(1);
  ASSERT_TRUE(shown("Buy 1"));
  // Moves from locked character 1 to owned character 2. The loop covers all four locks, so one
  // left over from character 1 would be found.
  nextTimes(1);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_FALSE(shown("Lock " + std::to_string(k))) << k;
    EXPECT_FALSE(shown("Buy " + std::to_string(k))) << k;
  }
  click("Select");
  EXPECT_TRUE(shown("Level Selection"));
  EXPECT_EQ(stored("SelectedPlayer"), 2);
}

TEST_F(PurchaseTest, LeavingWithoutPagingKeepsTheStoredCharacter) {
  // Only paging or buying writes this key, so opening at index 0 and confirming must leave the 3.
  storeValue("SelectedPlayer", 3);
  openCharacters();
  EXPECT_EQ(displayedModel(), 0) << "the carousel always opens at index 0";
  click("Select");
  EXPECT_EQ(stored("SelectedPlayer"), 3);
}

TEST_F(PurchaseTest, ABoughtCharacterStaysUnlockedOnLaterOpenings) {
  storeValue("Score", 4000);
  openCharacters();
  nextTimes(2);
  click("Buy 2");
  click("Purchase OK");
  EXPECT_EQ(stored("Player2"), 1);

  // No store.clear() here: Player2 has to come through the new launch.
  relaunch();
  openCharacters();
  // The screen logs such a line for a character already bought, and only character 2 was.
  EXPECT_FALSE(log.has("by button 1"));
  EXPECT_EQ(log.count("by button 3"), 0);
  nextTimes(1);
  EXPECT_TRUE(shown("Lock 1")) << "character 1 was not bought";
  EXPECT_FALSE(shown("Select"));
  nextTimes(1);
  EXPECT_FALSE(shown("Lock 2"));
  EXPECT_FALSE(shown("Buy 2"));
  EXPECT_TRUE(shown("Select")) << "a bought character can be confirmed";
  click("Select");
  EXPECT_TRUE(shown("Level Selection"));
}

TEST_F(PurchaseTest, EachBoughtCharacterIsClearedOnceOnTheFirstFrame) {
  // Player2 is left out, so its flag must stay false while the other three turn true.
  for (const char* key : {"Player1", "Player3", "Player4"}) storeValue(key, 1);
  openCharacters();
  // About sixty more frames; a line logged on each of them would push the counts past 1.
  runFor(1);
  EXPECT_EQ(log.count("by button 1"), 1);
  EXPECT_EQ(log.count("by button 3"), 1);
  EXPECT_EQ(log.count("by button 4"), 1);
  auto* carousel = component<PlayerSelection>();
  EXPECT_TRUE(carousel->bybtn1 && !carousel->bybtn2 && carousel->bybtn3 && carousel->bybtn4);
}

// The field left is the balance afterwards, and hidden is read only when bought is true.
struct SecondScreenCase {
  const char* button;
  int balance;
  bool bought;
  int left;
  int unlockValue;
  const char* hidden;
};

TEST_F(PurchaseTest, TheSecondScreenNeedsMoreThanThePrice) {
  // The prices are 2000 and 5000: a balance equal to the price is refused, and one coin more buys
  // and leaves 1. Hero A records 1, hero B records 2.
  const std::vector<SecondScreenCase> cases = {
      {"Buy Hero A", 2000, false, 2000, 0, ""},
      {"Buy Hero A", 2001, true, 1, 1, "Buy Hero A"},
      {"Buy Hero B", 5000, false, 5000, 0, ""},
      {"Buy Hero B", 5001, true, 1, 2, "Buy Hero B"},
  };
  for (const SecondScreenCase& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.balance));
    relaunch();
    store.clear();
    storeValue("Score", c.balance);
    openCharacters();
    click(c.button);
    EXPECT_EQ(stored("Score"), c.left);
    EXPECT_EQ(stored("unlockPlayerNum"), c.unlockValue);
    if (c.bought) {
      EXPECT_FALSE(shown(c.hidden));
      EXPECT_EQ(textOf("Hero Coins"), std::to_string(c.left));
    } else {
      EXPECT_TRUE(shown(c.button)) << "nothing visible happens";
    }
  }
}

TEST_F(PurchaseTest, EveryPurchaseOfTheSecondScreenIsKeptInEitherOrder) {
  struct Case {
    std::vector<const char*> buys;
    int recorded;
  };
  // Buying A after B must not lower the record from 2 to 1.
  const std::vector<Case> cases = {{{"Buy Hero B", "Buy Hero A"}, 2}, {{"Buy Hero A", "Buy Hero B"}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buys.front());
    relaunch();
    store.clear();
    // Enough for both in either order, since the second purchase also needs more than its price: A
    // first leaves 5100 for B, B first leaves 2100 for A.
    storeValue("Score", 7100);
    openCharacters();
    for (const char* buy : c.buys) click(buy);
    EXPECT_EQ(stored("unlockPlayerNum"), c.recorded);
    EXPECT_EQ(stored("Score"), 100) << "both were paid for";

    relaunch();
    openCharacters();
    EXPECT_FALSE(shown("Buy Hero A"));
    EXPECT_FALSE(shown("Buy Hero B")) << "neither buy button comes back";
  }
}

TEST_F(PurchaseTest, RecordsOfEarlierBuildsReadAsBefore) {
  struct Case {
    int recorded;
    bool buyA, buyB;
  };
  // A record of 1 hides only A's button, and 2 hides both.
  for (Case c : {Case{0, true, true}, Case{1, false, true}, Case{2, false, false}}) {
    SCOPED_TRACE(c.recorded);
    relaunch();
    store.clear();
    storeValue("unlockPlayerNum", c.recorded);
    openCharacters();
    EXPECT_EQ(shown("Buy Hero A"), c.buyA);
    EXPECT_EQ(shown("Buy Hero B"), c.buyB);
  }
}

TEST_F(PurchaseTest, TheSecondScreensChoiceIsTheHeroOfTheRun) {
  openCharacters();
  EXPECT_EQ(session().playerNum, 0);
  EXPECT_TRUE(shown("Hero Info A"));
  click("Hero B");
  // The choice lives in the session, apart from the purchase record, which the last check finds
  // still at 0.
  EXPECT_EQ(session().playerNum, 1) << "chosen without being bought";
  EXPECT_TRUE(shown("Hero Info B"));
  EXPECT_FALSE(shown("Hero Info A"));
  EXPECT_EQ(stored("unlockPlayerNum"), 0);
}

}  // namespace

namespace {

// One balance in sight on the character screen, and it is the new one after a purchase, there
// and on the menu the player goes back to.
TEST_F(PurchaseTest, OneBalanceIsShownAndAPurchaseUpdatesIt) {
  for (const char* buy : {"Buy Hero A", "Buy 1"}) {
    SCOPED_TRACE(buy);
    relaunch();
    store.clear();
    storeValue("Score", 5000);
    openCharacters();
    // Character 1's buy button needs one step of the carousel, while hero A's can be pressed from
    // the opening position.
    if (std::string(buy) == "Buy 1") nextTimes(1);
    // The count-up takes 2.5 s; once it is over, a change in the menu's balance can only come from
    // the purchase.
    runFor(3);  // past the menu's count-up
    EXPECT_FALSE(shown("Coins")) << "the menu's own balance steps aside";
    EXPECT_FALSE(shown("Hero Coins"));
    EXPECT_EQ(textOf("Total Cash"), "5000");
    click(buy);
    // Of the two, only the carousel's purchase opens a panel to confirm. Hero A leaves 3000 coins
    // and character 1 leaves 4000.
    if (shown("Purchase OK")) click("Purchase OK");
    frame();
    const std::string left = std::to_string(stored("Score"));
    EXPECT_LT(stored("Score"), 5000) << "bought";
    EXPECT_EQ(textOf("Total Cash"), left);
    click("Character Back");
    frame();
    EXPECT_TRUE(shown("Coins"));
    EXPECT_EQ(textOf("Coins"), left) << "the menu shows the balance after the purchase";
  }
}

}  // namespace
