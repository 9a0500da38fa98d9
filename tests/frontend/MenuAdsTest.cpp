#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiHitTest.h"
#include "game/ads/MyAdsManager.h"
#include "game/level/LevelController.h"
#include "game/session/Session.h"
#include "sdk/ads/AdsScript.h"
#include "sdk/ads/PrimaryNetwork.h"
#include "sdk/ads/SecondaryNetwork.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace fronttest;

namespace {

// The road with the ad layer the entry scene brings along: online, the shipped remote
// configuration served, the privacy terms accepted earlier.
class MenuAdsTest : public FrontendTest {
 protected:
  void startOnline() {
    setOnline(true);
    sdk::RemoteConfig::instance().setAddress((testsupport::sourceDir() / "assets/config/remote-config.json").string());
    storeValue("PTC", 1);
  }
  void reachMenu() {
    launch(0);
    ASSERT_TRUE(runUntilScene("Menu", 15));
    frame();
    // The app-open advertisement of the launch covers the menu until the player closes it.
    closeAds();
    click("Easy");
  }
  /// Closes every full-screen advertisement on screen, topmost first, by its close button, as a
  /// player does before tapping what lies below. Several close buttons share their name, so the
  /// press goes to the topmost one after checking a finger reaches it.
  void closeAds() {
    for (int guard = 0; guard < 8; ++guard) {
      engine::Button* close = nullptr;
      const auto& drawn = engine::UiHitTest::canvases(*world);
      for (auto it = drawn.rbegin(); it != drawn.rend() && !close; ++it) {
        engine::GameObject& overlay = (*it)->gameObject();
        engine::Transform* button = overlay.transform().find("Close");
        if (overlay.name().rfind("Ad: ", 0) == 0 && button) close = button->gameObject().getComponent<engine::Button>();
      }
      if (!close) return;
      ASSERT_TRUE(engine::UiHitTest::reach(*world, *close).reaches);
      engine::Ref<engine::GameObject> open = &close->gameObject();
      close->click();
      ASSERT_TRUE(runUntil([&] { return !open || !open->activeInHierarchy(); }, 2));
    }
  }
  static void scriptRewarded(sdk::ShowStep::Outcome primary, sdk::PlacementShowStep::Outcome secondary) {
    sdk::ShowStep p;
    p.outcome = primary;
    sdk::PrimaryNetwork::instance().script().rewarded.shows.steps = {p};
    sdk::PlacementShowStep s;
    s.outcome = secondary;
    sdk::SecondaryNetwork::instance().script().defaults.shows.steps = {s};
  }
};

TEST_F(MenuAdsTest, TheEntrySceneBringsOneAdManagerForTheWholeRun) {
  startOnline();
  reachMenu();
  ASSERT_NE(MyAdsManager::Instance(), nullptr);
  EXPECT_EQ(world->findObjectsOfType<MyAdsManager>(true).size(), 1u);
  EXPECT_EQ(log.count("Ads Instance Not Found !"), 0) << "the menu's banner request found the manager";
  EXPECT_TRUE(log.has("Show Banner Called ---------->"));
}

TEST_F(MenuAdsTest, TheThousandCoinVideoPaysOnlyWhenWatchedToTheEnd) {
  using P = sdk::ShowStep::Outcome;
  using S = sdk::PlacementShowStep::Outcome;
  struct Case {
    const char* name;
    P primary;
    S secondary;
    bool pays;
  };
  for (const Case& c :
       {Case{"watched", P::Watch, S::Completed, true}, Case{"closed early", P::CloseEarly, S::Skipped, false},
        Case{"failed to open", P::FailToOpen, S::Failure, false}}) {
    SCOPED_TRACE(c.name);
    relaunch();
    store.clear();
    startOnline();
    storeValue("Score", 500);
    scriptRewarded(c.primary, c.secondary);
    reachMenu();
    runFor(4);  // the count-up is over and the ads have loaded
    ASSERT_EQ(textOf("Coins"), "500");
    click("Free Coins");
    runFor(12);
    EXPECT_EQ(stored("Score"), c.pays ? 1500 : 500);
    std::string balance = std::to_string(stored("Score"));
    EXPECT_EQ(textOf("Coins"), balance);
    EXPECT_EQ(textOf("Menu Coins"), balance);
    runFor(3);
    EXPECT_EQ(textOf("Coins"), balance) << "no second count-up after the video";
  }
}

TEST_F(MenuAdsTest, TheWayIntoALevelAsksForTheModeSelectionInterstitialOnlyOnTheWayFromTheMenu) {
  startOnline();
  reachMenu();
  click("Start");
  click("Select");
  click("Play");
  ASSERT_EQ(scene(), "Loading 1");
  runFor(2.1);
  auto asked = [&] {
    int n = 0;
    for (const std::string& l : lines())
      if (l == "Show Ad Called ----------> Sequence ID : ModeSelection | Scene : mode" ||
          l == "interstitial not availabile")
        ++n;
    return n;
  };
  EXPECT_GE(asked(), 1) << "Loading 1 asks for the interstitial (shown or not)";
  log.clear();
  ASSERT_TRUE(runUntilScene("Cut Scene", 20));
  // Restart from the level goes through the cut-scene and Loading 2, never Loading 1.
  launch(5);
  frame();
  std::vector<std::string> road{scene()};
  closeAds();
  click("PauseButton");
  log.clear();
  click("RestartButton");
  road.push_back(scene());
  ASSERT_TRUE(runUntilScene("Loading 2", 30));
  road.push_back(scene());
  ASSERT_TRUE(runUntilScene("Level", 10));
  road.push_back(scene());
  EXPECT_EQ(road, (std::vector<std::string>{"Level", "Cut Scene", "Loading 2", "Level"}));
  EXPECT_EQ(asked(), 0) << "no loading screen asked for an interstitial on the restart";
}

// Each interstitial the menu and the level's pause ask for names its placement and the scene it
// comes from; the facade writes both in its line once an interstitial is ready to show.
TEST_F(MenuAdsTest, EachInterstitialRequestNamesItsPlacementAndScene) {
  auto ready = [&] {
    return runUntil([] { return MyAdsManager::Instance() && MyAdsManager::Instance()->IsInterstitialSAdsAvailable(); },
                    30);
  };
  struct Case {
    const char* name;
    std::function<void()> before;  // from the menu, with no advertisement on screen
    std::function<void()> step;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"start button", [] {}, [&] { click("Start"); }, "Show Ad Called ----------> Sequence ID : MainMenu | Scene : "},
      {"into level selection",
       [&] {
         click("Start");
         runFor(1);
         closeAds();
       },
       [&] { click("Select"); }, "Show Ad Called ----------> Sequence ID : LevelSelection | Scene : level"},
      {"back from a level to its selection", [&] { session().next = true; },
       [&] {
         launch(2);
         runFor(7.5);
       },
       "Show Ad Called ----------> Sequence ID : MainMenu | Scene : mode"},
      {"pause in a level",
       [&] {
         launch(5);
         frame();
         closeAds();
       },
       [&] { click("PauseButton"); }, "Show Ad Called ----------> Sequence ID : OnPause | Scene : mode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    relaunch();
    store.clear();
    startOnline();
    reachMenu();
    c.before();
    ASSERT_TRUE(ready());
    log.clear();
    c.step();
    std::vector<std::string> asked;
    for (const std::string& l : lines())
      if (l.rfind("Show Ad Called", 0) == 0) asked.push_back(l);
    EXPECT_EQ(asked, std::vector<std::string>{c.line});
  }
}

}  // namespace
