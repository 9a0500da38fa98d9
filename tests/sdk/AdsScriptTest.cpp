/*
 * Checks how a JSON behaviour document turns into an ads script, from parsing and typed errors to
 * the events a show plays. Each test hands text or a file to the parser and reads back either a
 * script or an error string that locates the fault by its path in the document. Step lists are
 * consumed with take(), which moves the list on, so the order of calls inside a test matters. No
 * clock runs here: latencies and event times are compared as plain values.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sdk/ads/AdsScript.h"
#include "tests/support/TestSupport.h"

using namespace sdk;
using nlohmann::json;

namespace {

TEST(AdsScriptTest, ABrokenDocumentNamesThePathAndTheFault) {
  struct Case {
    const char* document;
    const char* path;
    const char* fault;
  };
  // Array positions appear in the path as numbers, so the first load step is "/loads/0". Accepted
  // keys depend on where they stand: "shows" is fine under interstitial but an unknown key under
  // banner.
  const Case cases[] = {
      {R"([])", "/", "expected an object"},
      {R"({"primery": {}})", "/primery", "unknown key"},
      {R"({"primary": {"interstitial": {"loads": [{"result": "maybe"}]}}})", "/primary/interstitial/loads/0/result",
       "expected one of \"ad\", \"noFill\", \"error\""},
      {R"({"primary": {"rewarded": {"loads": []}}})", "/primary/rewarded/loads", "at least one step"},
      {R"({"primary": {"appOpen": {"shows": [{"duration": -1}]}}})", "/primary/appOpen/shows/0/duration",
       "0 or more"},
      {R"({"primary": {"interstitial": {"shows": [{"events": [{"at": 1}]}]}}})",
       "/primary/interstitial/shows/0/events/0", "missing \"event\""},
      {R"({"primary": {"banner": {"shows": []}}})", "/primary/banner/shows", "unknown key"},
      {R"({"secondary": {"initialize": {"result": "complete", "error": "NOPE"}}})", "/secondary/initialize/error",
       "expected one of"},
      {R"({"secondary": {"placements": {"Rewarded_Android": {"shows": [{"outcome": "won"}]}}}})",
       "/secondary/placements/Rewarded_Android/shows/0/outcome", "expected one of"},
      {R"({"primary": {"initializeLatency": "soon"}})", "/primary/initializeLatency", "expected a number"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto script = parseAdsScript(json::parse(c.document), error);
    EXPECT_FALSE(script) << c.document;
    // rfind with position 0 can match only at the very start, so this is a prefix test: the
    // message has to open with the path, not merely mention it.
    EXPECT_EQ(error.rfind(c.path, 0), 0u) << c.document << " -> " << error;
    // The fault may stand anywhere in the message, so the wording around it can change without
    // breaking this test.
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.document << " -> " << error;
  }
}

TEST(AdsScriptTest, StepsAreTakenInOrderAndTheLastOneRepeats) {
  std::string error;
  auto script = parseAdsScript(json::parse(R"({"primary": {"interstitial": {"loads": [
      {"result": "noFill", "latency": 0.1}, {"result": "error", "error": "boom"}, {"result": "ad", "latency": 2}]}}})"),
                               error);
  ASSERT_TRUE(script) << error;
  auto& loads = script->primary.interstitial.loads;
  // take() returns a step and moves on, so each result is read once here or kept in a local when
  // two fields are needed.
  EXPECT_EQ(loads.take().result, LoadStep::Result::NoFill);
  LoadStep second = loads.take();
  EXPECT_EQ(second.result, LoadStep::Result::Error);
  EXPECT_EQ(second.error, "boom");
  // Two of the three steps are used up by now. The first pass takes the third step and the other
  // two get it again, because a list does not run out.
  for (int i = 0; i < 3; ++i) {
    LoadStep s = loads.take();
    EXPECT_EQ(s.result, LoadStep::Result::Ad);
    EXPECT_DOUBLE_EQ(s.latency, 2);
  }
}

TEST(AdsScriptTest, ShowOutcomesExpandToTheEventsTheNetworkRaises) {
  using K = ShowEvent::Kind;
  struct Case {
    ShowStep::Outcome outcome;
    AdFormat format;
    std::vector<K> kinds;
  };
  // Watch depends on the format: Rewarded gains a Reward, AppOpen gains a Paid, Interstitial gets
  // neither. CloseEarly leaves the Reward out even for a format that can earn one, and FailToOpen
  // raises a single event with no Opened or Closed around it.
  const Case cases[] = {
      {ShowStep::Outcome::Watch, AdFormat::Rewarded, {K::Opened, K::Impression, K::Reward, K::Closed}},
      {ShowStep::Outcome::Watch, AdFormat::Interstitial, {K::Opened, K::Impression, K::Closed}},
      {ShowStep::Outcome::Watch, AdFormat::AppOpen, {K::Opened, K::Impression, K::Paid, K::Closed}},
      {ShowStep::Outcome::CloseEarly, AdFormat::RewardedInterstitial, {K::Opened, K::Impression, K::Closed}},
      {ShowStep::Outcome::FailToOpen, AdFormat::Rewarded, {K::FailedToOpen}},
  };
  for (const Case& c : cases) {
    ShowStep step;
    step.outcome = c.outcome;
    step.openAfter = 0.1;
    step.duration = 3;
    // A negative rewardAt counts back from the close. The ad opens at 0.1 and lasts 3, so it
    // closes at 3.1 and the reward falls at 3.1 - 0.05 = 3.05.
    step.rewardAt = -0.05;
    std::vector<K> kinds;
    auto timeline = step.timeline(c.format);
    for (auto& e : timeline) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, c.kinds) << formatName(c.format);
    // Times are checked just for the kinds present, so the FailToOpen row passes through here
    // without a time check.
    for (auto& e : timeline) {
      if (e.kind == K::Reward) {
        EXPECT_DOUBLE_EQ(e.at, 3.05);
      }
      if (e.kind == K::Closed) {
        EXPECT_DOUBLE_EQ(e.at, 3.1);
      }
    }
  }
}

// Explicit events are sorted by time but not otherwise corrected. The document lists closed at 2
// before opened at 0.1, and both rewards, at 2.5 and 2.6, stay behind the close.
TEST(AdsScriptTest, ExplicitEventsAreKeptAsGivenInTimeOrder) {
  std::string error;
  auto script = parseAdsScript(json::parse(R"({"primary": {"rewarded": {"shows": [{"events": [
      {"event": "closed", "at": 2}, {"event": "opened", "at": 0.1}, {"event": "reward", "at": 2.5},
      {"event": "reward", "at": 2.6}]}]}}})"),
                               error);
  ASSERT_TRUE(script) << error;
  auto timeline = script->primary.rewarded.shows.take().timeline(AdFormat::Rewarded);
  // Exactly four events means that nothing from an outcome, such as an impression, was added to
  // the explicit list. The assertion also guards the indexing below.
  ASSERT_EQ(timeline.size(), 4u);
  EXPECT_EQ(timeline[0].kind, ShowEvent::Kind::Opened);
  EXPECT_EQ(timeline[1].kind, ShowEvent::Kind::Closed);
  EXPECT_EQ(timeline[2].kind, ShowEvent::Kind::Reward);
  EXPECT_EQ(timeline[3].kind, ShowEvent::Kind::Reward) << "a repeated event is kept";
}

// A placement begins with the values under "defaults" and its own keys replace what they name.
// Rewarded_Android sets only "shows", so its loads still time out; Interstitial_Android is not
// listed and takes the defaults whole, with Completed as the show outcome since nothing sets one.
TEST(AdsScriptTest, SecondaryPlacementsStartFromTheDefaults) {
  std::string error;
  auto script = parseAdsScript(json::parse(R"({"secondary": {
      "initialize": {"result": "failed", "error": "AD_BLOCKER_DETECTED", "message": "blocked"},
      "defaults": {"loads": [{"result": "failed", "error": "TIMEOUT", "message": "slow"}]},
      "placements": {"Rewarded_Android": {"shows": [{"outcome": "skipped"}]}}}})"),
                               error);
  ASSERT_TRUE(script) << error;
  // A non-const reference is needed because take() changes the step list it is called on.
  SecondaryScript& s = script->secondary;
  EXPECT_FALSE(s.initializeSucceeds);
  EXPECT_EQ(s.initializeError, InitializationError::AdBlockerDetected);
  EXPECT_EQ(s.placement("Rewarded_Android").loads.take().error, LoadError::Timeout);
  EXPECT_EQ(s.placement("Rewarded_Android").shows.take().outcome, PlacementShowStep::Outcome::Skipped);
  EXPECT_EQ(s.placement("Interstitial_Android").loads.take().message, "slow");
  EXPECT_EQ(s.placement("Interstitial_Android").shows.take().outcome, PlacementShowStep::Outcome::Completed);
}

TEST(AdsScriptTest, AFileThatCannotBeReadOrParsedNamesTheFile) {
  testsupport::TempDir dir;
  // The same string serves each call below. Each check looks for text that the previous message
  // would not hold, so a stale error cannot satisfy it.
  std::string error;
  EXPECT_FALSE(loadAdsScript(dir / "none.json", error));
  EXPECT_NE(error.find("none.json"), std::string::npos) << error;
  testsupport::writeFile(dir / "bad.json", "{\"primary\": ");
  EXPECT_FALSE(loadAdsScript(dir / "bad.json", error));
  EXPECT_NE(error.find("bad.json' is not valid JSON"), std::string::npos) << error;
  // 1e999 is beyond the largest double, about 1.8e308, so the number is refused while the text is
  // being parsed, before the field it belongs to is looked at.
  testsupport::writeFile(dir / "huge.json", R"({"primary": {"banner": {"refreshSeconds": 1e999}}})");
  EXPECT_FALSE(loadAdsScript(dir / "huge.json", error));
  EXPECT_NE(error.find("huge.json' is not valid JSON: "), std::string::npos) << error;
  EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
  // The braces are not valid JSON either, since an object needs a key before a nested value. The
  // error must still be about the depth.
  testsupport::writeFile(dir / "deep.json", std::string(100000, '{') + std::string(100000, '}'));
  EXPECT_FALSE(loadAdsScript(dir / "deep.json", error));
  EXPECT_NE(error.find("levels deep"), std::string::npos) << error;
  // This text is valid JSON with a wrong type, so the message joins the file name with the path
  // inside the document.
  testsupport::writeFile(dir / "wrong.json", R"({"primary": {"banner": {"refreshSeconds": "often"}}})");
  EXPECT_FALSE(loadAdsScript(dir / "wrong.json", error));
  EXPECT_NE(error.find("wrong.json' at /primary/banner/refreshSeconds: expected a number"), std::string::npos)
      << error;
}

// This reads the real configuration file from the source tree, so an edit to that file that adds a
// failing load or another show outcome fails here.
TEST(AdsScriptTest, TheShippedBehaviourFileFillsEveryRequestAndEveryAdIsWatched) {
  std::string error;
  auto script = loadAdsScript(testsupport::sourceDir() / "assets/config/ads.json", error);
  ASSERT_TRUE(script) << error;
  for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial,
                     AdFormat::AppOpen}) {
    FormatScript& format = script->primary.format(f);
    // Five takes in a row would catch a step that does not fill anywhere among the first five, not
    // just at the head of the list.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(format.loads.take().result, LoadStep::Result::Ad) << formatName(f);
    EXPECT_EQ(format.shows.take().outcome, ShowStep::Outcome::Watch) << formatName(f);
  }
  EXPECT_TRUE(script->secondary.initializeSucceeds);
  // The last id stands for a placement the file does not name, which has to behave like the named
  // ones.
  for (const char* id : {"Interstitial_Android", "Rewarded_Android", "any other placement"}) {
    PlacementScript& p = script->secondary.placement(id);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(p.loads.take().loaded) << id;
    EXPECT_EQ(p.shows.take().outcome, PlacementShowStep::Outcome::Completed) << id;
  }
}

}  // namespace
