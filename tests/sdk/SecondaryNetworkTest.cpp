#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/SecondaryNetwork.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace sdktest;
using namespace sdk;

namespace {

// Writes down every event as "kind placement detail".
struct Recorder : InitializationListener, LoadListener, ShowListener {
  // Kept in order of arrival across all three interfaces, so comparing the whole vector checks the
  // sequence as well as the content.
  std::vector<std::string> heard;
  void OnInitializationComplete() override { heard.push_back("init complete"); }
  // The message is kept here because a scripted failure and an offline one carry the same error
  // name and differ only in this text.
  void OnInitializationFailed(InitializationError e, const std::string& m) override {
    heard.push_back(std::string("init failed ") + errorName(e) + " " + m);
  }
  void OnUnityAdsAdLoaded(const std::string& p) override { heard.push_back("loaded " + p); }
  void OnUnityAdsFailedToLoad(const std::string& p, LoadError e, const std::string&) override {
    heard.push_back("load failed " + p + " " + errorName(e));
  }
  void OnUnityAdsShowFailure(const std::string& p, ShowError e, const std::string&) override {
    heard.push_back("show failed " + p + " " + errorName(e));
  }
  void OnUnityAdsShowStart(const std::string& p) override { heard.push_back("start " + p); }
  void OnUnityAdsShowClick(const std::string& p) override { heard.push_back("click " + p); }
  void OnUnityAdsShowComplete(const std::string& p, ShowCompletionState s) override {
    heard.push_back("complete " + p + " " + stateName(s));
  }
};

// The network is a shared instance, while the recorder belongs to one test and is handed over by
// address.
struct SecondaryTest : SdkTest {
  SecondaryNetwork& net = SecondaryNetwork::instance();
  Recorder rec;
  void initialise() {
    net.initialize("game", false, &rec);
    // Sixty frames, enough for the scripted start-up to finish and its event to be heard.
    runFor(1);
  }
};

TEST_F(SecondaryTest, InitialisationSucceedsFailsAsScriptedOrFailsOffline) {
  struct Case {
    bool scriptedOk;
    bool online;
    const char* heard;
  };
  const Case cases[] = {
      {true, true, "init complete"},
      {false, true, "init failed INTERNAL_ERROR Initialization failed"},
      {true, false, "init failed INTERNAL_ERROR No connection"},
  };
  for (const Case& c : cases) {
    // Without this the second case would begin with the network the first one had already
    // initialised.
    net.reset();
    rec.heard.clear();
    setOnline(c.online);
    net.script().initializeSucceeds = c.scriptedOk;
    net.initialize("game", true, &rec);
    // The outcome must not be reported from inside the call, only once frames run.
    EXPECT_TRUE(rec.heard.empty());
    runFor(1);
    ASSERT_EQ(rec.heard.size(), 1u);
    EXPECT_EQ(rec.heard[0], c.heard);
    EXPECT_EQ(net.isInitialized(), c.scriptedOk && c.online);
    EXPECT_TRUE(net.testMode());
  }
}

// Each refused show is answered without disturbing the others, and the load asked for in between
// still succeeds.
TEST_F(SecondaryTest, ShowsOfAPlacementThatIsNotReadyFailAndEveryOtherShowEndsOnce) {
  net.show("p", &rec);
  // Lets the first refusal arrive before initialisation begins, which fixes its place in the
  // expected list.
  runFor(0.1);
  initialise();
  net.show("p", &rec);  // initialised, not loaded
  net.load("p", &rec);
  runFor(1);
  net.show("p", &rec);
  net.show("p", &rec);  // while the first is on screen
  // Longer than the video. The second show's refusal is heard before the first one's start, as the
  // expected order has it.
  runFor(6);
  std::vector<std::string> expected = {"show failed p NOT_INITIALIZED", "init complete", "show failed p NOT_READY",
                                       "loaded p", "show failed p ALREADY_SHOWING", "start p",
                                       "complete p COMPLETED"};
  EXPECT_EQ(rec.heard, expected);
  EXPECT_FALSE(net.isLoaded("p")) << "a show uses the loaded ad up";
}

TEST_F(SecondaryTest, LoadsFollowTheirScriptAndFailBeforeInitialisation) {
  net.load("p", &rec);
  runFor(0.1);
  initialise();
  PlacementLoadStep fail;
  fail.loaded = false;
  fail.error = LoadError::NoFill;
  PlacementLoadStep ok;
  // One step is used per load: the first gets NoFill, the second the ad. It is set after the early
  // load, so both steps are left for the two that follow.
  net.script().placement("p").loads = sdk::StepList<PlacementLoadStep>{{fail, ok}, 0};
  net.load("p", &rec);
  runFor(1);
  net.load("p", &rec);
  runFor(1);
  std::vector<std::string> expected = {"load failed p INITIALIZE_FAILED", "init complete", "load failed p NO_FILL",
                                       "loaded p"};
  EXPECT_EQ(rec.heard, expected);
  EXPECT_TRUE(net.isLoaded("p"));
}

TEST_F(SecondaryTest, ThePlayersCloseButtonSkipsTheVideo) {
  initialise();
  net.load("p", &rec);
  runFor(1);
  net.show("p", &rec);
  runFor(1);
  ASSERT_TRUE(net.pressClose());
  // Would also cover the video's natural end, so a second completion after the skip would show up
  // in the count.
  runFor(6);
  EXPECT_EQ(rec.heard.back(), "complete p SKIPPED");
  EXPECT_EQ(std::count(rec.heard.begin(), rec.heard.end(), "complete p SKIPPED"), 1);
  EXPECT_FALSE(net.isShowing());
}

TEST_F(SecondaryTest, AListenerThatIsDestroyedHearsNothingMore) {
  auto gone = std::make_unique<Recorder>();
  net.initialize("game", false, gone.get());
  net.load("p", gone.get());
  // Both requests are still unanswered here, since no frame has run since they were made.
  gone.reset();
  // This may land at the address just freed, so an event sent to the old pointer could turn up
  // here; the empty record rules that out.
  auto fresh = std::make_unique<Recorder>();
  runFor(1);
  EXPECT_TRUE(net.isInitialized()) << "the network itself went on";
  EXPECT_TRUE(fresh->heard.empty()) << "the old listener's events reach no one";
  net.load("p", fresh.get());
  runFor(1);
  EXPECT_EQ(fresh->heard, (std::vector<std::string>{"loaded p"}));
}

}  // namespace
