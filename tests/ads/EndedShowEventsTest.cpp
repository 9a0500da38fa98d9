// Events that come after their show has ended: an ad that failed to open is offered again as the
// same object, so a repeated or late event of the earlier show reaches the handlers while the later
// show is on screen.
#include <gtest/gtest.h>

#include "tests/ads/AdsTestSupport.h"

using namespace adstest;
using K = sdk::ShowEvent::Kind;

namespace {

enum class Format { Interstitial, RewardedVideo, RewardedInterstitial };

// The helpers below map a Format to the manager fields, script and log text that belong to it.
// RewardedInterstitial is the remaining case in each of them, so a value added to the enum would
// be handled as one until they are extended.
struct EndedShowEventsTest : AdsTest {
  EndedShowEventsTest() { primary().script().initializeLatency = 0; }
  MyAdsManager& m() { return *rig.manager; }

  std::vector<int> paid;
  // The id tells the actions apart: paid then shows which request was paid, in what order and how
  // often. The lambda captures this, so it must not outlive the fixture.
  AdAction pay(int id) {
    return [this, id] { paid.push_back(id); };
  }

  static const char* name(Format f) {
    switch (f) {
      case Format::Interstitial:
        return "interstitial";
      case Format::RewardedVideo:
        return "rewarded video";
      case Format::RewardedInterstitial:
        break;
    }
    return "rewarded interstitial";
  }
  static const char* logName(Format f) {
    switch (f) {
      case Format::Interstitial:
        return "Interstitial ad";
      case Format::RewardedVideo:
        return "Rewarded ad";
      case Format::RewardedInterstitial:
        break;
    }
    return "Rewarded interstitial ad";
  }
  sdk::FormatScript& script(Format f) {
    auto& p = primary().script();
    return f == Format::Interstitial    ? p.interstitial
           : f == Format::RewardedVideo ? p.rewarded
                                        : p.rewardedInterstitial;
  }
  AdViewState state(Format f) {
    return f == Format::Interstitial    ? m().admobInterstitialViewState
           : f == Format::RewardedVideo ? m().admobRewardedViewState
                                        : m().rewardedInterstitialViewState;
  }
  // Returns a shared pointer by value, so a caller holds the ad object even after the manager has
  // replaced or dropped its own.
  std::shared_ptr<sdk::FullScreenAd> held(Format f) {
    if (f == Format::Interstitial) return m().admobInterstitialView;
    if (f == Format::RewardedVideo) return m().admobRewardVideoView;
    return m().rewardedInterstitialView;
  }
  // A fresh launch with the format's ad loaded and its shows scripted.
  void launch(Format f, std::vector<sdk::ShowStep> shows) {
    relaunch();
    primary().script().initializeLatency = 0;
    script(f).shows.steps = std::move(shows);
    createManager();
    runFor(8);
    // The other two formats load during the start sequence; the rewarded video loads on request
    // and gets a further second for it.
    if (f == Format::RewardedVideo) {
      m().RequestRewardedVideo();
      runFor(1);
    }
  }
  void request(Format f, AdAction reward) {
    if (f == Format::Interstitial)
      m().ShowInterstitialAds();
    else if (f == Format::RewardedVideo)
      m().ShowRewardedVideo(std::move(reward), nullptr, nullptr);
    else
      m().ShowRewardedInterstitialAd(std::move(reward), [] {});
  }
  int shows() { return primary().journal().count("show ") + secondary().journal().count("show "); }

  static sdk::ShowStep events(std::vector<sdk::ShowEvent> list) {
    sdk::ShowStep s;
    s.events = std::move(list);
    return s;
  }
};

TEST_F(EndedShowEventsTest, AnEventOfAShowThatFailedToOpenLeavesTheNextShowOfTheSameAdAlone) {
  struct Case {
    Format format;
    K late;  // sent by the first show after its failure, while the second one is on screen
  };
  const Case cases[] = {
      {Format::Interstitial, K::FailedToOpen},         {Format::Interstitial, K::Closed},
      {Format::RewardedVideo, K::FailedToOpen},        {Format::RewardedVideo, K::Closed},
      {Format::RewardedInterstitial, K::FailedToOpen}, {Format::RewardedInterstitial, K::Closed},
  };
  for (const Case& c : cases) {
    std::string what = std::string(name(c.format)) + (c.late == K::Closed ? ", late close" : ", repeated failure");
    // The fixture object lives through all six cases, so payouts of the previous case have to go.
    paid.clear();
    // Event times count from the start of their own show. With the first request at 0 s, it fails
    // at 0.1 and sends its late event at 0.8; the second request at 0.3 opens at 0.4, pays at 1.7
    // and closes at 1.8. The late event therefore falls inside the second show.
    launch(c.format, {events({sdk::ShowEvent::make(K::FailedToOpen, 0.1), sdk::ShowEvent::make(c.late, 0.8)}),
                      events({sdk::ShowEvent::make(K::Opened, 0.1), sdk::ShowEvent::make(K::Reward, 1.4),
                              sdk::ShowEvent::make(K::Closed, 1.5)})});
    ASSERT_EQ(state(c.format), AdViewState::IsLoaded) << what;
    request(c.format, pay(1));
    runFor(0.3);
    ASSERT_EQ(state(c.format), AdViewState::IsLoaded) << what << ": the first show failed";
    request(c.format, pay(2));
    auto ad = held(c.format);
    runFor(0.7);  // the first show's late event has come

    EXPECT_EQ(state(c.format), AdViewState::IsShowing) << what;
    EXPECT_TRUE(m().fullScreenAdShowing()) << what;
    EXPECT_TRUE(log.contains(std::string(logName(c.format)) + " ignored a late ")) << what;
    int showsBefore = shows();
    m().ShowInterstitialAds();
    // The ids 3 and 4 belong to requests that must be refused; if either action were kept for the
    // running show, it would turn up in paid at the end.
    m().ShowRewardedVideo(pay(3), nullptr, nullptr);
    m().ShowRewardedInterstitialAd(pay(4), [] {});
    EXPECT_EQ(shows(), showsBefore) << what << ": no second full-screen ad over the first";
    // Now 1.3 s: had the late close at 0.8 been taken for a real one, the interstitial's reload
    // 0.2 s later would have replaced the ad by this point.
    runFor(0.3);
    EXPECT_EQ(held(c.format), ad) << what << ": the ad on screen is kept";
    EXPECT_FALSE(ad->destroyed()) << what;

    runFor(3);
    EXPECT_FALSE(m().fullScreenAdShowing()) << what << ": the second show has closed";
    if (c.format == Format::Interstitial)
      EXPECT_TRUE(paid.empty()) << what;
    else
      EXPECT_EQ(paid, std::vector<int>{2}) << what << ": the second show's reward pays its own action once";
  }
}

// A late Opened taken at face value would put the state back to IsShowing with no close left to
// end it; a repeated close would be logged a second time.
TEST_F(EndedShowEventsTest, ALateOpenedOrCloseOfAClosedShowChangesNothing) {
  for (Format f : {Format::Interstitial, Format::RewardedVideo, Format::RewardedInterstitial}) {
    for (K late : {K::Opened, K::Closed}) {
      std::string what = std::string(name(f)) + (late == K::Opened ? ", late opened" : ", repeated close");
      launch(f, {events({sdk::ShowEvent::make(K::Opened, 0.1), sdk::ShowEvent::make(K::Closed, 1.0),
                         sdk::ShowEvent::make(late, 1.1)})});
      request(f, nullptr);
      // Before the interstitial's reload 0.2 s after the close lets the old ad go.
      runFor(1.15);
      // At 1.15 s the late event of 1.1 has come but the reload due at 1.2 has not, so Idle here
      // is the state the real close left.
      EXPECT_EQ(state(f), AdViewState::Idle) << what;
      EXPECT_FALSE(m().fullScreenAdShowing()) << what;
      EXPECT_EQ(logged(std::string(logName(f)) + " full screen content closed."), 1) << what;
      EXPECT_TRUE(log.contains(std::string(logName(f)) + " ignored a late ")) << what;
      runFor(2);
      // By 3.15 s a reload may have moved the state on from Idle, so only IsShowing is ruled out.
      EXPECT_NE(state(f), AdViewState::IsShowing) << what << ": nothing is left marked on screen";
    }
  }
}

}  // namespace
