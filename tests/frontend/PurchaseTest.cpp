#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/frontend/PlayerSelection.h"
#include "game/frontend/PlayerSelectionManger.h"
#include "tests/frontend/FrontendTestSupport.h"

using namespace fronttest;

namespace {

class PurchaseTest : public FrontendTest {
 protected:
  /// The menu opened at the character selection.
  void openCharacters() {
    launch(2);
    frame();
    click("Easy");
    click("Start");
    frame();
    ASSERT_TRUE(shown("Character Selection"));
  }
  bool interactable(const std::string& name) {
    auto* go = findAny(name);
    auto* b = go ? go->getComponent<engine::Button>() : nullptr;
    return b && b->interactable;
  }
  int displayedModel() {
    int shownIndex = -1;
    for (int i = 0; i < 5; ++i)
      if (shown("Character " + std::to_string(i))) {
        EXPECT_EQ(shownIndex, -1) << "one model at a time";
        shownIndex = i;
      }
    return shownIndex;
  }
  void nextTimes(int n) {
    for (int i = 0; i < n; ++i) click("Next");
  }
};

struct BuyCase {
  int character;
  int balance;
  bool bought;
};

TEST_F(PurchaseTest, ABalanceOfExactlyThePriceBuysAndOneCoinLessDoesNot) {
  const std::vector<BuyCase> cases = {{1, 1000, true},  {1, 999, false}, {2, 3000, true},
                                      {3, 5999, false}, {4, 9000, true}, {4, 12000, true}};
  const int prices[] = {0, 1000, 3000, 6000, 9000};
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.character) + " with " + std::to_string(c.balance));
    relaunch();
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
  std::vector<int> storedIndex;
  for (int i = 1; i <= 4; ++i) {
    click("Next");
    EXPECT_EQ(displayedModel(), i);
    storedIndex.push_back(stored("SelectedPlayer"));
  }
  EXPECT_EQ(storedIndex, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(interactable("Next")) << "next is off on the last character";
  EXPECT_TRUE(interactable("Previous"));
  component<PlayerSelection>()->playerSelection(2);  // even when reached by name
  EXPECT_EQ(displayedModel(), 4);
  EXPECT_EQ(stored("SelectedPlayer"), 4);
  for (int i = 3; i >= 0; --i) {
    click("Previous");
    EXPECT_EQ(displayedModel(), i);
    EXPECT_EQ(stored("SelectedPlayer"), i);
  }
  EXPECT_FALSE(interactable("Previous"));
  EXPECT_TRUE(interactable("Next"));
  EXPECT_TRUE(log.has("Select Player Number = 0"));
  EXPECT_EQ(log.count("back"), 4) << "every step back says so";
}

TEST_F(PurchaseTest, LeavingWithoutPagingKeepsTheStoredCharacter) {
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

  relaunch();
  openCharacters();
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
  for (const char* key : {"Player1", "Player3", "Player4"}) storeValue(key, 1);
  openCharacters();
  runFor(1);
  EXPECT_EQ(log.count("by button 1"), 1);
  EXPECT_EQ(log.count("by button 3"), 1);
  EXPECT_EQ(log.count("by button 4"), 1);
  auto* carousel = component<PlayerSelection>();
  EXPECT_TRUE(carousel->bybtn1 && !carousel->bybtn2 && carousel->bybtn3 && carousel->bybtn4);
}

struct SecondScreenCase {
  const char* button;
  int balance;
  bool bought;
  int left;
  int unlockValue;
  const char* hidden;
};

TEST_F(PurchaseTest, TheSecondScreenNeedsMoreThanThePrice) {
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

TEST_F(PurchaseTest, BuyingTheFirstHeroAfterTheSecondOverwritesTheRecord) {
  storeValue("Score", 7100);
  openCharacters();
  click("Buy Hero B");
  EXPECT_EQ(stored("unlockPlayerNum"), 2);
  click("Buy Hero A");
  EXPECT_EQ(stored("unlockPlayerNum"), 1);
  EXPECT_EQ(stored("Score"), 100);

  relaunch();
  openCharacters();
  EXPECT_FALSE(shown("Buy Hero A"));
  EXPECT_TRUE(shown("Buy Hero B")) << "the second hero's buy button shows again";

  relaunch();
  storeValue("unlockPlayerNum", 2);
  openCharacters();
  EXPECT_FALSE(shown("Buy Hero A"));
  EXPECT_FALSE(shown("Buy Hero B")) << "2 hides both";
}

TEST_F(PurchaseTest, TheSecondScreensChoiceIsTheHeroOfTheRun) {
  openCharacters();
  EXPECT_EQ(PlayerSelectionManger::playerNum, 0);
  EXPECT_TRUE(shown("Hero Info A"));
  click("Hero B");
  EXPECT_EQ(PlayerSelectionManger::playerNum, 1) << "chosen without being bought";
  EXPECT_TRUE(shown("Hero Info B"));
  EXPECT_FALSE(shown("Hero Info A"));
  EXPECT_EQ(stored("unlockPlayerNum"), 0);
}

}  // namespace
