/*
 * Walks the menu by pressing its named buttons and checks the panels shown, the values stored and
 * the lines logged. The panels open in a fixed order, mode, start, character selection, levels, so
 * a test has to pass through the earlier ones to reach a later one. Two kinds of state are kept
 * apart: the store survives relaunch(), while session() lasts through launch() and is reset by
 * relaunch(). There is no ad manager here, so a request for an advertisement shows up as a "Not
 * Found" log line that the tests count.
 */
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiHitTest.h"
#include "game/frontend/menuMangaer.h"
#include "game/level/LevelController.h"
#include "game/session/Session.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/ShippedLevels.h"

using namespace fronttest;
using engine::GameObject;

namespace {

constexpr int kLevels = shipped::kLevelCount;

// Indices count from 0 and object names from 1: levelButton(3) is "Level 4".
std::string levelButton(int index) { return "Level " + std::to_string(index + 1); }
std::string levelLock(int index) { return "Level Lock " + std::to_string(index + 1); }

class MenuTest : public FrontendTest {
 protected:
  /// The menu from a fresh opening through mode, start and character selection to the levels.
  void openLevelSelection() {
    // The menu reads its values from the store, so a test stores unlockNum and the like before
    // calling this. A failed assertion below leaves only this helper, not the test that called it.
    launch(2);
    frame();
    click("Easy");
    click("Start");
    click("Select");
    ASSERT_TRUE(shown("Level Selection"));
  }
  // A lock that is hidden and a lock that does not exist both give false, because shown() needs
  // the object to exist and be active.
  std::vector<bool> locksShown() const {
    std::vector<bool> out;
    for (int i = 0; i < kLevels; ++i) out.push_back(shown(levelLock(i)));
    return out;
  }
  // unlockNum is the highest open index, not a count: openUpTo(1) gives false for indices 0 and 1
  // and true from 2 on.
  static std::vector<bool> openUpTo(int unlockNum) {
    std::vector<bool> out;
    for (int i = 0; i < kLevels; ++i) out.push_back(i > unlockNum);
    return out;
  }
  /// The button a finger at the centre of the named object would press.
  engine::Button* pressedAtCentreOf(const std::string& name) {
    GameObject* go = find(name);
    auto* r = go ? go->getComponent<engine::RectTransform>() : nullptr;
    if (!r) return nullptr;
    engine::Rect rect = r->screenRect();
    // The result may be a different button from the named one, when something drawn above it takes
    // the press; the lock test depends on that.
    return engine::UiHitTest::buttonAt(*world, {rect.x + rect.width / 2, rect.y + rect.height / 2});
  }
};

TEST_F(MenuTest, AFreshInstallLocksEveryLevelButTheFirst) {
  openLevelSelection();
  EXPECT_EQ(locksShown(), openUpTo(0));
}

TEST_F(MenuTest, ALockCoversItsLevelSoALockedLevelCannotBePressed) {
  // Indices 0 to 2 are open, so from index 3 on the press must land on the lock.
  storeValue("unlockNum", 2);
  openLevelSelection();
  for (int i = 0; i < kLevels; ++i) {
    SCOPED_TRACE(levelButton(i));
    engine::Button* pressed = pressedAtCentreOf(levelButton(i));
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->gameObject().name(), i <= 2 ? levelButton(i) : levelLock(i));
  }
  // This is "Level Lock 6". Had the press gone through, LevelNum would be 5 instead of its launch
  // value 0.
  click(levelLock(5));
  EXPECT_EQ(session().LevelNum, 0) << "the lock's press chooses nothing";
  EXPECT_TRUE(shown("Locked Notice"));
  runFor(1.2);
  EXPECT_TRUE(shown("Locked Notice"));
  runFor(0.15);
  EXPECT_FALSE(shown("Locked Notice")) << "the notice hides after 1.3 s";
}

TEST_F(MenuTest, WinningTheHighestOpenLevelAndComingBackByLevelsOpensTheNextOne) {
  setOnline(true);
  launch(5);
  frame();
  // Destroying every target wins the level. It is index 0 of a fresh install, so unlockNum rises
  // from 0 to 1.
  std::vector<GameObject*> targets = world->findGameObjectsWithTag("Target");
  for (GameObject* t : targets) world->destroy(*t);
  ASSERT_TRUE(runUntil([&] { return shown("NextButton"); }, 10)) << "the result screen offers the way on";
  EXPECT_EQ(stored("unlockNum"), 1);
  click("NextButton");
  ASSERT_TRUE(runUntilScene("Menu", 1));
  // Taken before the menu's first frame, so the 6 s and 7 s marks below are measured from the
  // scene change.
  double back = now();
  frame();
  EXPECT_TRUE(shown("Mode Selection")) << "the mode question comes at every opening";
  EXPECT_TRUE(shown("Loading Panel"));
  EXPECT_FALSE(shown("Start Panel"));
  EXPECT_FALSE(shown("Level Selection"));
  EXPECT_FALSE(session().next) << "the menu clears the flag it read";
  // The level may have logged this line already, so only the increase counts. Each mark is checked
  // 0.05 s before or after, about three frames.
  int before = log.count("Instance Not Found !");
  runUntil([&] { return now() - back >= 5.95; }, 7);
  EXPECT_EQ(log.count("Instance Not Found !"), before) << "no interstitial before 6 s";
  runUntil([&] { return now() - back >= 6.05; }, 1);
  EXPECT_EQ(log.count("Instance Not Found !"), before + 1) << "the interstitial at 6 s (no ad manager here)";
  EXPECT_FALSE(shown("Level Selection"));
  runUntil([&] { return now() - back >= 7.05; }, 2);
  EXPECT_FALSE(shown("Loading Panel"));
  EXPECT_TRUE(shown("Level Selection"));
  EXPECT_EQ(locksShown(), openUpTo(1)) << "the locks were refreshed before the panel opened";
}

TEST_F(MenuTest, TheModeQuestionComesAtEveryOpeningAndItsAnswerIsStored) {
  struct Case {
    bool fromLevelSelection;
    const char* button;
    int mode;
  };
  for (Case c : {Case{false, "Easy", 0}, Case{false, "Hard", 2}, Case{true, "Normal", 1}, Case{true, "Easy", 0}}) {
    SCOPED_TRACE(c.button);
    relaunch();
    // No button stores 7, so even the answer 0 for "Easy" is seen to be written.
    storeValue("Mode", 7);
    // Set after relaunch(), which resets the session, and before launch(), where the menu reads it
    // to skip the start panel.
    session().next = c.fromLevelSelection;
    launch(2);
    frame();
    EXPECT_TRUE(shown("Mode Selection"));
    EXPECT_EQ(shown("Start Panel"), !c.fromLevelSelection);
    click(c.button);
    EXPECT_EQ(stored("Mode"), c.mode);
    EXPECT_FALSE(shown("Mode Selection"));
  }
}

TEST_F(MenuTest, TheModeButtonAsksAgain) {
  launch(2);
  frame();
  // Stores 1 first, so the 2 at the end can only come from the second answer.
  click("Normal");
  click("Mode");
  EXPECT_TRUE(shown("Mode Selection"));
  click("Hard");
  EXPECT_EQ(stored("Mode"), 2);
}

TEST_F(MenuTest, TheBalanceCountsUpOncePerOpeningOverTwoAndAHalfSeconds) {
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    relaunch();
    storeValue("Score", 1000);
    launch(2);
    frame();
    EXPECT_EQ(textOf("Menu Coins"), "1000") << "the second balance text shows the balance at once";
    std::vector<int> shownValues;
    double start = now();
    double finished = -1;
    runUntil(
        [&] {
          int v = std::stoi(textOf("Coins"));
          if (shownValues.empty() || shownValues.back() != v) shownValues.push_back(v);
          // The first entry is the text that stood before the count began, so a first reading of
          // 1000 must not pass for the end of the count.
          if (v == 1000 && finished < 0 && shownValues.size() > 1) finished = now() - start;
          return now() - start > 3.5;
        },
        4);
    ASSERT_GE(shownValues.size(), 10u);
    EXPECT_EQ(shownValues[1], 0) << "the count starts from nothing";
    // Starts at 2 because entry 0 precedes the count and entry 1 is its zero.
    for (size_t i = 2; i < shownValues.size(); ++i) EXPECT_GT(shownValues[i], shownValues[i - 1]);
    EXPECT_EQ(shownValues.back(), 1000);
    EXPECT_NEAR(finished, 2.5, 0.05);
    EXPECT_EQ(stored("Score"), 1000) << "the count-up adds nothing";
  }
}

TEST_F(MenuTest, PlayWithoutTouchingALevelPlaysTheLastChosenOne) {
  // Opens indices 0 to 5, so that index 3 can be pressed further down.
  storeValue("unlockNum", 5);
  openLevelSelection();
  click("Play");
  EXPECT_EQ(scene(), "Loading 1");
  EXPECT_EQ(session().LevelNum, 0) << "index 0 after a launch";

  // Launching the scene again without relaunch() stays in the same run and keeps the session.
  launch(2);
  frame();
  click("Easy");
  click("Start");
  click("Select");
  click(levelButton(3));
  EXPECT_EQ(session().LevelNum, 3);
  click("Play");
  launch(2);  // back in the menu in the same run
  frame();
  click("Easy");
  click("Start");
  click("Select");
  click("Play");
  EXPECT_EQ(scene(), "Loading 1");
  EXPECT_EQ(session().LevelNum, 3) << "the index chosen last in this run";

  relaunch();
  EXPECT_EQ(session().LevelNum, 0) << "a new launch forgets it";
}

TEST_F(MenuTest, TheBackButtonsWalkThePanelsInReverse) {
  openLevelSelection();
  click("Level Back");
  EXPECT_TRUE(shown("Character Selection"));
  EXPECT_FALSE(shown("Level Selection"));
  click("Character Back");
  EXPECT_TRUE(shown("Start Panel"));
  EXPECT_FALSE(shown("Character Selection"));
  EXPECT_TRUE(log.has("back")) << "the carousel's own back handler runs too";
}

TEST_F(MenuTest, TheExitPanelQuitsOrStays) {
  launch(2);
  frame();
  click("Easy");
  click("Exit");
  EXPECT_TRUE(shown("Exit Panel"));
  click("Stay");
  EXPECT_FALSE(shown("Exit Panel"));
  // Has to be checked before "Quit" is pressed, as nothing in this test resets the flag.
  EXPECT_FALSE(platform.quitAsked);
  click("Exit");
  click("Quit");
  EXPECT_TRUE(platform.quitAsked);
}

TEST_F(MenuTest, TheMenuAsksForTheBannerAndTheStartInterstitialOnline) {
  setOnline(true);
  launch(2);
  frame();
  EXPECT_EQ(log.count("Ads Instance Not Found !"), 1) << "the banner at the start (no ad manager here)";
  click("Easy");
  click("Start");
  // The banner's line contains this text too, yet the count is 1, so count() takes whole lines.
  // The log is not cleared in between, which is why the next request makes it 2.
  EXPECT_EQ(log.count("Instance Not Found !"), 1) << "the MainMenu interstitial";
  click("Select");
  EXPECT_EQ(log.count("Instance Not Found !"), 2) << "the LevelSelection interstitial";
}

}  // namespace
