/*
 * Plays scripted loads, shows and banner refreshes through the primary ad network and checks which
 * callbacks arrive and when. A test edits the network's script first, since loads and shows take
 * their steps from it, then loads an ad, advances the clock, shows it and advances again.
 * Callbacks record into locals, while the journal and the overlay objects in the world give a
 * second view of the same events. Connectivity is a separate input that can override what the
 * script asks for.
 */
#include <optional>
#include <vector>

#include "sdk/ads/PrimaryNetwork.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace sdktest;
using namespace sdk;

namespace {

struct PrimaryTest : SdkTest {
  PrimaryNetwork& net = PrimaryNetwork::instance();

  // Loads with whatever the script holds and gives the answer one second to arrive. The callback
  // writes to a local, so a load latency has to stay below that second. The result is null when no
  // ad came, which is why callers assert on it.
  std::shared_ptr<InterstitialAd> loadedInterstitial() {
    std::shared_ptr<InterstitialAd> out;
    InterstitialAd::load("unit/i", AdRequest{}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError>) {
      out = std::move(ad);
    });
    runFor(1);
    return out;
  }
  bool overlayUp(const std::string& name) const { return world->find("Ad: " + name) != nullptr; }
};

TEST_F(PrimaryTest, LoadsAnswerAfterTheirLatencyWithAnAdNoFillOrAnError) {
  struct Case {
    LoadStep::Result result;
    bool online;
    bool ad;
    const char* error;  // nullptr: no error
  };
  // No fill gives neither an ad nor an error, so a caller cannot take a missing error as success.
  // The last row scripts an ad while offline, and the connection decides: the load fails.
  const Case cases[] = {
      {LoadStep::Result::Ad, true, true, nullptr},
      {LoadStep::Result::NoFill, true, false, nullptr},
      {LoadStep::Result::Error, true, false, "Publisher data not found."},
      {LoadStep::Result::Ad, false, false, "Network error."},
  };
  for (const Case& c : cases) {
    // Starts each case with a fresh journal; otherwise the count of one load expected at the end
    // would grow with each pass.
    net.reset();
    setOnline(c.online);
    LoadStep step;
    step.result = c.result;
    step.error = "Publisher data not found.";
    step.latency = 0.25;
    net.script().rewarded.loads.steps = {step};
    bool called = false;
    double at = -1;
    std::shared_ptr<RewardedAd> got;
    std::optional<AdError> error;
    double asked = now();
    RewardedAd::load("unit/r", AdRequest{}, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError> e) {
      called = true;
      at = now();
      got = ad;
      error = e;
    });
    EXPECT_FALSE(called) << "never inside the call";
    runFor(0.5);
    ASSERT_TRUE(called);
    // The answer comes in the first frame at or after 0.25 seconds, so it can be up to one frame
    // late.
    EXPECT_NEAR(at - asked, 0.25, kFrame + 1e-6);
    EXPECT_EQ(got != nullptr, c.ad);
    EXPECT_EQ(error.has_value(), c.error != nullptr);
    if (c.error && error) {
      EXPECT_EQ(error->message, c.error);
    }
    if (got) {
      EXPECT_TRUE(got->canShowAd());
    }
    EXPECT_EQ(net.journal().count("load Rewarded unit/r"), 1);
  }
}

TEST_F(PrimaryTest, AShownAdOpensAndClosesOnItsScriptWithAnOverlayInBetween) {
  ShowStep step;
  // The duration counts from the opening, not from the call to show(): opened at 0.1, closed at
  // 0.1 + 2 = 2.1.
  step.openAfter = 0.1;
  step.duration = 2;
  net.script().interstitial.shows.steps = {step};
  auto ad = loadedInterstitial();
  ASSERT_TRUE(ad);
  std::vector<std::pair<std::string, double>> events;
  ad->onOpened = [&] { events.push_back({"opened", now()}); };
  ad->onClosed = [&] { events.push_back({"closed", now()}); };
  double shown = now();
  ad->show();
  // The ad is used up as soon as show() returns, before its opened event has been delivered.
  EXPECT_FALSE(ad->canShowAd());
  runFor(1);
  EXPECT_TRUE(overlayUp("Interstitial"));
  runFor(1.5);
  frame();  // the overlay goes at the end of the frame that closed it
  ASSERT_EQ(events.size(), 2u);
  EXPECT_NEAR(events[0].second - shown, 0.1, kFrame + 1e-6);
  EXPECT_NEAR(events[1].second - shown, 2.1, kFrame + 1e-6);
  EXPECT_FALSE(overlayUp("Interstitial"));
}

TEST_F(PrimaryTest, ThePlayersCloseButtonEndsTheShowAndCancelsTheRestOfItsScript) {
  ShowStep step;
  // The close button is pressed after about one second of a five-second ad. The six seconds run
  // afterwards pass the scripted end, so a script that was not cancelled would bring a second
  // close and a reward.
  step.duration = 5;
  net.script().rewarded.shows.steps = {step};
  std::shared_ptr<RewardedAd> ad;
  RewardedAd::load("unit/r", AdRequest{}, [&](std::shared_ptr<RewardedAd> a, std::optional<AdError>) { ad = a; });
  runFor(1);
  ASSERT_TRUE(ad);
  int closed = 0, rewards = 0;
  ad->onClosed = [&] { ++closed; };
  ad->show([&](const Reward&) { ++rewards; });
  runFor(1);
  ASSERT_TRUE(ad->pressClose());
  runFor(6);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(rewards, 0) << "closed before the reward";
}

TEST_F(PrimaryTest, RewardEventsReachTheShowCallbackAsScriptedRepeatsIncluded) {
  ShowStep step;
  // The two rewards lie 0.05 apart and both get through. The network does not merge repeats, so a
  // receiver that must pay out once has to see to that itself.
  step.events = {ShowEvent::make(ShowEvent::Kind::Opened, 0.1), ShowEvent::make(ShowEvent::Kind::Reward, 1),
                 ShowEvent::make(ShowEvent::Kind::Reward, 1.05), ShowEvent::make(ShowEvent::Kind::Closed, 1.1)};
  net.script().rewardedInterstitial.shows.steps = {step};
  std::shared_ptr<RewardedInterstitialAd> ad;
  RewardedInterstitialAd::load("unit/ri", AdRequest{},
                               [&](std::shared_ptr<RewardedInterstitialAd> a, std::optional<AdError>) { ad = a; });
  runFor(1);
  ASSERT_TRUE(ad);
  int rewards = 0;
  ad->show([&](const Reward&) { ++rewards; });
  runFor(2);
  EXPECT_EQ(rewards, 2);
  EXPECT_EQ(net.journal().count("event RewardedInterstitial reward"), 2);
}

TEST_F(PrimaryTest, ASecondShowOfOneAdFailsToOpenAndADestroyedAdRaisesNothing) {
  auto ad = loadedInterstitial();
  ASSERT_TRUE(ad);
  std::vector<std::string> errors;
  int opened = 0;
  ad->onFailedToOpen = [&](const AdError& e) { errors.push_back(e.message); };
  ad->onOpened = [&] { ++opened; };
  ad->show();
  // The refused show is reported through onFailedToOpen and does not disturb the first one, which
  // still opens once.
  ad->show();
  runFor(0.5);
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "The ad has already been shown.");

  auto other = loadedInterstitial();
  ASSERT_TRUE(other);
  int otherEvents = 0;
  // One counter serves both handlers, so either event would be noticed.
  other->onOpened = other->onClosed = [&] { ++otherEvents; };
  other->show();
  // Destroyed before a frame has run, so the opening and the close were both still to come.
  other->destroy();
  runFor(6);
  EXPECT_EQ(otherEvents, 0);
}

TEST_F(PrimaryTest, EachEventNamesItsOwnShowAndARewardGoesOnlyToItsOwnShowsCallback) {
  using K = ShowEvent::Kind;
  ShowStep failing, watched;
  // The second show starts at about 0.3, so the first show's late events land inside it. On one
  // time line: failed 0.1, opened 0.4, failed again 0.6, stray reward 0.7, reward 0.8, closed 1.3.
  failing.events = {ShowEvent::make(K::FailedToOpen, 0.1), ShowEvent::make(K::FailedToOpen, 0.6),
                    ShowEvent::make(K::Reward, 0.7)};
  watched.events = {ShowEvent::make(K::Opened, 0.1), ShowEvent::make(K::Reward, 0.5), ShowEvent::make(K::Closed, 1)};
  net.script().rewarded.shows.steps = {failing, watched};
  std::shared_ptr<RewardedAd> ad;
  RewardedAd::load("unit/r", AdRequest{}, [&](std::shared_ptr<RewardedAd> a, std::optional<AdError>) { ad = a; });
  runFor(1);
  ASSERT_TRUE(ad);
  std::vector<std::pair<std::string, uint64_t>> seen;
  ad->onFailedToOpen = [&](const AdError&) { seen.push_back({"failed", ad->eventShow()}); };
  ad->onOpened = [&] { seen.push_back({"opened", ad->eventShow()}); };
  ad->onClosed = [&] { seen.push_back({"closed", ad->eventShow()}); };
  int firstRewards = 0, secondRewards = 0;
  ad->show([&](const Reward&) { ++firstRewards; });
  // showSerial() names the latest show, while eventShow() names the show whose event is being
  // delivered. They differ for the failure at 0.6, which still belongs to the first show.
  uint64_t first = ad->showSerial();
  runFor(0.3);
  // An ad that failed to open can be shown again, unlike one that has opened.
  ad->show([&](const Reward&) { ++secondRewards; });
  uint64_t second = ad->showSerial();
  runFor(2);
  ASSERT_NE(first, second);
  using Seen = std::vector<std::pair<std::string, uint64_t>>;
  EXPECT_EQ(seen, (Seen{{"failed", first}, {"opened", second}, {"failed", first}, {"closed", second}}));
  EXPECT_EQ(ad->eventShow(), 0u) << "outside a delivery";
  EXPECT_EQ(firstRewards, 0) << "the first show's reward came after a later show had begun";
  EXPECT_EQ(secondRewards, 1);
}

TEST_F(PrimaryTest, TheBannerLoadsShowsHidesRefreshesAndOpensWhenTapped) {
  // With a one-second refresh, the first load is in by 0.6 and one refresh has followed by 1.6.
  net.script().banner.refreshSeconds = 1;
  auto view = std::make_shared<BannerView>("unit/b", AdSize::banner(), AdPosition::Bottom);
  int loaded = 0, opened = 0, closed = 0;
  view->onLoaded = [&] { ++loaded; };
  view->onOpened = [&] { ++opened; };
  view->onClosed = [&] { ++closed; };
  view->loadAd(AdRequest{});
  runFor(0.6);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(overlayUp("Banner"));
  runFor(1);
  EXPECT_EQ(loaded, 2) << "a visible banner refreshes";
  view->hide();
  // Long enough for two more refreshes, had hiding the banner not stopped them.
  runFor(2.5);
  EXPECT_EQ(loaded, 2) << "a hidden one does not";
  EXPECT_FALSE(overlayUp("Banner"));
  view->show();
  frame();
  EXPECT_TRUE(overlayUp("Banner"));
  // The argument is how long the tapped page stays open: still open 0.2 seconds later, closed by
  // 0.7.
  view->click(0.5);
  runFor(0.2);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 0);
  runFor(0.5);
  EXPECT_EQ(closed, 1);
  // Counts calls to loadAd(), not refreshes, though onLoaded has fired more than once.
  EXPECT_EQ(view->loadCalls(), 1);
}

TEST_F(PrimaryTest, ABannerLoadFailsWhenOfflineOrWithoutFill) {
  // The script says no fill in both passes. Offline, the network error takes its place, so the
  // connection is considered ahead of the script.
  for (bool online : {false, true}) {
    setOnline(online);
    LoadStep noFill;
    noFill.result = LoadStep::Result::NoFill;
    net.script().banner.loads.steps = {noFill};
    auto view = std::make_shared<BannerView>("unit/b", AdSize::banner(), AdPosition::Top);
    std::string failure;
    view->onLoadFailed = [&](const AdError& e) { failure = e.message; };
    view->loadAd(AdRequest{});
    runFor(1);
    EXPECT_EQ(failure, online ? "No fill." : "Network error.");
    EXPECT_FALSE(view->hasAd());
  }
}

TEST_F(PrimaryTest, InitialisationCompletesOncePerCallAfterItsLatency) {
  net.script().initializeLatency = 0.3;
  int done = 0;
  net.initialize([&] { ++done; });
  // A second call made while the first is pending gets its own completion. The two 0.2-second runs
  // stand on either side of the 0.3 latency.
  net.initialize([&] { ++done; });
  runFor(0.2);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(net.initialized());
  runFor(0.2);
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(net.initialized());
  runFor(2);
  EXPECT_EQ(done, 2);
}

TEST_F(PrimaryTest, TheAppStateNotifierPassesOnThePlatformsForegroundAndBackground) {
  std::vector<AppState> seen;
  int id = net.addAppStateListener([&](AppState s) { seen.push_back(s); });
  // The platform passes true when the app goes to the background, so true maps to Background and
  // false to Foreground.
  engine::AppState::notify(true);
  engine::AppState::notify(false);
  // The listener refers to a local vector, so it has to be removed before the test ends. The
  // notification after it must not be recorded.
  net.removeAppStateListener(id);
  engine::AppState::notify(true);
  EXPECT_EQ(seen, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
  EXPECT_EQ(net.appStateListenerCount(), 0u);
}

}  // namespace
