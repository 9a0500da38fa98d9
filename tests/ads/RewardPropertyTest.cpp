// Random schedules of network events against the reward and time-scale rules: load results and
// latencies, shows whose events come in any order, late, twice or not at all, the player pressing
// close, requests at any moment, pauses, trips to the background and the connection dropping.
#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

#include "game/ads/RUZ_AdsManager.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "tests/ads/AdsTestSupport.h"

using namespace adstest;
using K = sdk::ShowEvent::Kind;
using SK = sdk::PlacementShowEvent::Kind;

namespace {

// Seeds 1 to kSchedules are played. The coverage minimums at the end of the test are fractions of
// this number, so they scale with it.
constexpr int kSchedules = 10000;
// Actions are looked at once per frame, so one due between two frames runs up to a thirtieth of a
// second late.
constexpr float kPropertyFrame = 1.0f / 30.0f;

// Draws are worked out from the raw engine output instead of the standard distributions, whose
// results differ between library implementations. The engine's sequence is fixed by the standard,
// so a failing seed can be replayed elsewhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : gen_(seed) {}
  // The shift keeps the top 53 bits, as many as a double holds exactly, and the divisor is 2 to
  // the power 53, so the fraction lies from 0 up to but not including 1.
  double uniform(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(gen_() >> 11) / 9007199254740992.0); }
  bool chance(double p) { return uniform(0, 1) < p; }
  // Both ends are included: between(0, 4) takes the raw value modulo 5. hi must not be below lo;
  // with hi = lo - 1 the divisor would be zero.
  int between(int lo, int hi) { return lo + static_cast<int>(gen_() % static_cast<uint64_t>(hi - lo + 1)); }

 private:
  std::mt19937_64 gen_;
};

// Builds one primary show as events with offsets in seconds from its start. About 15 % fail to
// open, some of them reporting it twice; the others open and close, at times with a repeated
// event. The list is not sorted by time, since rewards are added after the close whatever their
// offset.
sdk::ShowStep primaryShow(Rng& r, bool rewarded) {
  sdk::ShowStep s;
  double open = r.uniform(0, 0.4);
  if (r.chance(0.15)) {
    s.events.push_back(sdk::ShowEvent::make(K::FailedToOpen, open));
    if (r.chance(0.2)) s.events.push_back(sdk::ShowEvent::make(K::FailedToOpen, open + r.uniform(0, 0.5)));
    return s;
  }
  double close = open + r.uniform(0.2, 3);
  s.events.push_back(sdk::ShowEvent::make(K::Opened, open));
  if (r.chance(0.1)) s.events.push_back(sdk::ShowEvent::make(K::Opened, r.uniform(open, close)));
  s.events.push_back(sdk::ShowEvent::make(K::Closed, close));
  if (r.chance(0.15)) s.events.push_back(sdk::ShowEvent::make(K::Closed, close + r.uniform(0, 1)));
  if (rewarded) {
    // A quarter of the shows send no reward; of the rest three in four send one and the others
    // two, which makes about 25 %, 56 % and 19 %.
    int rewards = r.chance(0.25) ? 0 : r.chance(0.75) ? 1 : 2;
    // The range reaches 0.8 s past the close, so a reward can come before it, shortly after it, or
    // too late for the manager to pay.
    for (int i = 0; i < rewards; ++i) s.events.push_back(sdk::ShowEvent::make(K::Reward, r.uniform(open, close + 0.8)));
  }
  return s;
}

// Builds one secondary show. Unlike the primary, this network has no separate reward event: the
// state carried by the completion decides whether the show earned one.
sdk::PlacementShowStep secondaryShow(Rng& r) {
  sdk::PlacementShowStep s;
  double start = r.uniform(0, 0.3);
  double end = start + r.uniform(0.3, 3);
  auto complete = [&](double at) {
    auto e = sdk::PlacementShowEvent::make(SK::Complete, at);
    // Four of the six values complete the show, one skips it and one reports an unknown state.
    int pick = r.between(0, 5);
    e.state = pick < 4 ? sdk::ShowCompletionState::Completed
              : pick == 4 ? sdk::ShowCompletionState::Skipped
                          : sdk::ShowCompletionState::Unknown;
    return e;
  };
  if (r.chance(0.15)) {
    s.events.push_back(sdk::PlacementShowEvent::make(SK::Failure, start));
  } else {
    s.events.push_back(sdk::PlacementShowEvent::make(SK::Start, start));
    s.events.push_back(complete(end));
  }
  // Applies after both branches, so a failed show may still report a completion, and a finished
  // one may report a second completion with a different state.
  if (r.chance(0.2)) s.events.push_back(complete(end + r.uniform(0, 1)));
  if (r.chance(0.05)) s.events.push_back(sdk::PlacementShowEvent::make(SK::Failure, end + r.uniform(0, 1)));
  return s;
}

// Replaces the list with one to most new steps. make runs once per step and should draw from the
// same generator, or the seed would no longer settle the whole run.
template <class Step, class Make>
void randomSteps(Rng& r, sdk::StepList<Step>& list, int most, Make make) {
  list.steps.clear();
  int n = r.between(1, most);
  for (int i = 0; i < n; ++i) list.steps.push_back(make());
}

sdk::LoadStep primaryLoad(Rng& r) {
  sdk::LoadStep s;
  // Of ten values, 0 to 6 load an ad, 7 and 8 find none, and 9 is an error.
  int pick = r.between(0, 9);
  s.result = pick < 7 ? sdk::LoadStep::Result::Ad : pick < 9 ? sdk::LoadStep::Result::NoFill : sdk::LoadStep::Result::Error;
  s.latency = r.uniform(0.05, 1.5);
  return s;
}

// A trace prints these as integers, so their order is needed to read one: 0 is a rewarded video
// request, 8 a press on close.
enum class Act { RewardedVideo, RewardedInterstitial, PauseAndInterstitial, Resume, Offline, Watch, LoadVideo,
                 Background, PressClose };

struct Action {
  double at;
  Act act;
  double duration = 0;
};

struct Schedule {
  int memoryMB = 0;  // 0: test ids
  bool admobPreferred = true;
  bool unityRewarded = true;
  bool unityInterstitial = true;
  bool offlineAtStart = false;
  // Sorted by time, because play() walks the list once with a single index.
  std::vector<Action> actions;
};

// Everything one run saw, for the checks.
// Each network numbers its shows on its own, afresh in every launch: the secondary's carry this bit, so a
// primary show and a secondary show never count as the same one.
constexpr uint64_t kSecondaryShow = uint64_t{1} << 63;

// Filled during a run by the journal observers and perform(), then judged by check(). Ids are
// given to rewarded requests only, so runs and showOf share their keys, while the show number
// links showOf to endOf and rewardEvents.
struct Record {
  std::map<int, std::vector<double>> runs;  // action id -> times it ran
  std::vector<std::pair<double, uint64_t>> rewardEvents;  // time, show (kSecondaryShow marks the secondary's)
  // Without a pause or a secondary end both times stay at -1, and the strict comparison in check()
  // then finds nothing stuck.
  double lastPause = -1;
  double lastSecondaryEnd = -1;
  int secondaryEnds = 0;
  uint64_t lastRewardedShow = 0;             // the latest rewarded show either network began
  std::map<int, uint64_t> showOf;            // action id -> the rewarded show its request began
  std::map<uint64_t, double> endOf;          // show -> the first time it closed, ended or failed
  std::set<uint64_t> open;                   // primary shows begun and not yet ended
  // Shows of the primary network that were open while an ended one sent its end again: held to
  // the rules like every other show; the count shows the schedules reach that ordering.
  std::set<uint64_t> disturbed;
};

class RewardPropertyTest : public AdsTest {
 protected:
  // Zero means that no log sink is registered; only a traced run sets it.
  int traceSink_ = 0;
  // The order of the draws is part of what a seed means. Adding, removing or moving one changes
  // each choice after it, so a seed noted earlier would then play a different schedule.
  Schedule makeSchedule(Rng& r) {
    Schedule s;
    const int tiers[] = {0, 2048, 3000, 4096, 5000};
    s.memoryMB = tiers[r.between(0, 4)];
    s.admobPreferred = r.chance(0.5);
    s.unityRewarded = r.chance(0.7);
    s.unityInterstitial = r.chance(0.8);
    s.offlineAtStart = r.chance(0.1);
    int n = r.between(6, 14);
    for (int i = 0; i < n; ++i) {
      // The bounds are cumulative percentages: 30 for rewarded videos, 20 for rewarded
      // interstitials, 10 for a pause, 8 each for resume and offline, 5 each for watch, load and
      // background, and the last 9 for pressing close.
      int pick = r.between(0, 99);
      Act a = pick < 30   ? Act::RewardedVideo
              : pick < 50 ? Act::RewardedInterstitial
              : pick < 60 ? Act::PauseAndInterstitial
              : pick < 68 ? Act::Resume
              : pick < 76 ? Act::Offline
              : pick < 81 ? Act::Watch
              : pick < 86 ? Act::LoadVideo
              : pick < 91 ? Act::Background
                          : Act::PressClose;
      // Actions start at 6 s, after the initialisation and first loads, and after an offline start
      // has ended at 4 s. A duration is drawn for each action, though only Offline reads it.
      s.actions.push_back({r.uniform(6, 14), a, r.uniform(0.2, 3)});
    }
    std::sort(s.actions.begin(), s.actions.end(), [](auto& a, auto& b) { return a.at < b.at; });
    return s;
  }

  void scriptNetworks(Rng& r) {
    auto& p = primary().script();
    p.initializeLatency = r.uniform(0, 0.5);
    for (auto* f : {&p.interstitial, &p.rewarded, &p.rewardedInterstitial, &p.appOpen}) {
      randomSteps(r, f->loads, 4, [&] { return primaryLoad(r); });
      // Only these two formats send reward events; interstitial and app-open shows just open,
      // close or fail.
      bool rewarded = f == &p.rewarded || f == &p.rewardedInterstitial;
      randomSteps(r, f->shows, 4, [&] { return primaryShow(r, rewarded); });
    }
    auto& s = secondary().script();
    s.initializeSucceeds = r.chance(0.9);
    s.initializeLatency = r.uniform(0, 1);
    randomSteps(r, s.defaults.loads, 4, [&] {
      sdk::PlacementLoadStep l;
      l.loaded = r.chance(0.75);
      l.latency = r.uniform(0.05, 1.5);
      return l;
    });
    randomSteps(r, s.defaults.shows, 4, [&] { return secondaryShow(r); });
  }

  // Turns the journal lines of both networks into the record while the run goes on. Lines are
  // recognised by their exact wording, so these strings must stay in step with what the networks
  // write. With a trace, the same lines and the game's log are also kept as text.
  void watchJournals(Record& rec, std::vector<std::string>* trace) {
    if (trace) {
      traceSink_ = engine::Debug::addSink([this, trace](const engine::LogEntry& e) {
        trace->push_back(std::to_string(now()) + " log  " + e.text);
      });
    }
    primary().journal().setObserver([&rec, trace](const sdk::JournalEntry& e) {
      if (trace) trace->push_back(std::to_string(e.time) + " 1st  " + e.text + " #" + std::to_string(e.show));
      if (e.text == "event Rewarded reward" || e.text == "event RewardedInterstitial reward")
        rec.rewardEvents.push_back({e.time, e.show});
      if (e.text == "show Rewarded" || e.text == "show RewardedInterstitial") rec.lastRewardedShow = e.show;
      if (e.text.rfind("show ", 0) == 0) rec.open.insert(e.show);
      bool ends = e.text.ends_with(" closed") || e.text.ends_with(" failedToOpen");
      // The order of these three steps matters: a repeated end is known by the entry already in
      // endOf, so that test precedes the insertion. Say show 4 closes at 7.0, show 5 begins at 7.5
      // and show 4 closes again at 8.0: show 5 becomes disturbed, and endOf keeps 7.0 for show 4.
      if (e.show && ends && rec.endOf.contains(e.show)) rec.disturbed.insert(rec.open.begin(), rec.open.end());
      if (e.show && ends && !rec.endOf.contains(e.show)) rec.endOf[e.show] = e.time;
      if (e.show && ends) rec.open.erase(e.show);
    });
    secondary().journal().setObserver([&rec, trace](const sdk::JournalEntry& e) {
      if (trace) trace->push_back(std::to_string(e.time) + " 2nd  " + e.text + " #" + std::to_string(e.show));
      bool rewardedPlacement = e.text.rfind(std::string("event ") + kUnityRewarded + " ", 0) == 0;
      bool ends = e.text.find(" complete ") != std::string::npos || e.text.find(" failure ") != std::string::npos;
      // An end on any secondary placement counts here, since the time-scale rule covers
      // interstitials too. Repeated ends move lastSecondaryEnd forward, while endOf keeps the
      // first.
      if (e.text.rfind("event ", 0) == 0 && ends) {
        ++rec.secondaryEnds;
        rec.lastSecondaryEnd = e.time;
        if (!rec.endOf.contains(e.show | kSecondaryShow)) rec.endOf[e.show | kSecondaryShow] = e.time;
      }
      if (e.text == std::string("show ") + kUnityRewarded) rec.lastRewardedShow = e.show | kSecondaryShow;
      // Skipped and unknown completions end the show but are not rewards.
      if (rewardedPlacement && e.text.ends_with("complete COMPLETED"))
        rec.rewardEvents.push_back({e.time, e.show | kSecondaryShow});
    });
  }

  void perform(const Action& a, int& nextAction, Record& rec, std::vector<std::string>* trace) {
    // Makes the reward callback for one request. The id is copied into it, so a payment that
    // arrives seconds later, after other requests, is still booked on the request it belongs to.
    auto pay = [this, &rec, trace](int id) {
      return [this, &rec, id, trace] {
        rec.runs[id].push_back(now());
        if (trace) trace->push_back(std::to_string(now()) + " PAID action " + std::to_string(id));
      };
    };
    if (trace) trace->push_back(std::to_string(now()) + " ACT  " + std::to_string(static_cast<int>(a.act)) + " (next action " + std::to_string(nextAction) + ")");
    MyAdsManager* m = MyAdsManager::Instance();
    // A rewarded request begins its show at once or not at all; the show begun during the call is its own.
    auto request = [&rec, &nextAction](auto show) {
      int id = nextAction++;
      // Cleared first, so a request that begins no show leaves 0 and gets no showOf entry; check()
      // then reports any payment for it.
      rec.lastRewardedShow = 0;
      show(id);
      if (rec.lastRewardedShow) rec.showOf[id] = rec.lastRewardedShow;
    };
    switch (a.act) {
      case Act::RewardedVideo: request([&](int id) { RUZ_AdsManager::ShowRewardedVideo(pay(id)); }); break;
      case Act::RewardedInterstitial:
        request([&](int id) { RUZ_AdsManager::ShowRewardedInterstitial(pay(id), [] {}); });
        break;
      case Act::PauseAndInterstitial:
        // Time is stopped before the request, so a show that follows has a pause to undo.
        // lastPause lets check() disregard secondary ends from before this moment.
        engine::Time::setTimeScale(0);
        rec.lastPause = now();
        RUZ_AdsManager::ShowInterstitial(PlaceholderName::OnPause, "mode");
        break;
      case Act::Resume: engine::Time::setTimeScale(1); break;
      case Act::Offline: setOnline(false); break;
      case Act::Watch:
        if (m) m->CheckNetworkConnection();
        break;
      case Act::LoadVideo:
        if (m) m->RequestRewardedVideo();
        break;
      case Act::Background:
        // Both notifications arrive between the same two frames, so no simulated time passes in
        // the background.
        engine::AppState::notify(true);
        engine::AppState::notify(false);
        break;
      case Act::PressClose:
        // The schedule does not know which ad is on screen, so close is pressed on each view that
        // holds one and on the secondary network as well.
        if (m)
          for (sdk::FullScreenAd* ad : std::initializer_list<sdk::FullScreenAd*>{
                   m->admobInterstitialView.get(), m->admobRewardVideoView.get(), m->rewardedInterstitialView.get(),
                   m->admobOpenAppView.get()})
            if (ad) ad->pressClose();
        secondary().pressClose();
        break;
    }
  }

  // Waiting for fetches after each frame ties their completion to simulated time instead of the
  // speed of the machine, which a replay by seed depends on.
  void step() {
    world->runFrame(kPropertyFrame);
    sdk::RemoteConfig::instance().waitForFetches();
  }

  // Plays one schedule; returns the first broken rule, or empty.
  std::string play(uint64_t seed, Record& rec, std::vector<std::string>* trace = nullptr) {
    relaunch();
    // Every frame waits for the fetches asked for during it: run here, they land in the same frame
    // as on a worker thread, without a thread handed off and joined each launch.
    sdk::RemoteConfig::instance().setFetchOnCallingThread(true);
    Rng r(seed);
    Schedule s = makeSchedule(r);
    scriptNetworks(r);
    nlohmann::json doc = allOn();
    doc["AdmobPriority"] = s.admobPreferred;
    serveConfig(doc);
    watchJournals(rec, trace);
    setOnline(!s.offlineAtStart);
    auto configure = [&](MyAdsManager& m) {
      if (!s.unityRewarded) m.unityRewardedId.clear();
      if (!s.unityInterstitial) m.unityInterstitalId.clear();
    };
    if (s.memoryMB) createLiveManager(s.memoryMB, configure);
    else createManager(configure);

    int nextAction = 0;
    size_t nextStep = 0;
    double onlineAgainAt = s.offlineAtStart ? 4.0 : -1;
    while (now() < 15) {
      while (nextStep < s.actions.size() && s.actions[nextStep].at <= now()) {
        const Action& a = s.actions[nextStep++];
        if (a.act == Act::Offline) onlineAgainAt = now() + a.duration;
        perform(a, nextAction, rec, trace);
      }
      if (onlineAgainAt >= 0 && now() >= onlineAgainAt) {
        setOnline(true);
        onlineAgainAt = -1;
      }
      step();
    }
    setOnline(true);
    while (now() < 24) step();  // every show ends, every routine settles
    if (traceSink_) engine::Debug::removeSink(traceSink_);
    traceSink_ = 0;
    return check(rec);
  }

  // Collects a message for each broken rule in one string, empty when all hold. It also reads the
  // current time scale, so it has to run before the next launch.
  static std::string check(const Record& rec) {
    std::ostringstream why;
    auto rewardOf = [&rec](uint64_t show, double by) {
      // The small tolerance lets a payment at the very time of its reward event count as following
      // it.
      for (auto& [eventTime, eventShow] : rec.rewardEvents)
        if (eventShow == show && eventTime <= by + 1e-9) return true;
      return false;
    };
    // Each payment is backed by a reward event of the show its own request began, at most once.
    for (auto& [id, times] : rec.runs) {
      auto own = rec.showOf.find(id);
      if (times.size() > 1) why << "action " << id << " paid " << times.size() << " times; ";
      if (own == rec.showOf.end())
        why << "action " << id << " paid at " << times.front() << " but its request began no show; ";
      else if (!rewardOf(own->second, times.front()))
        why << "action " << id << " paid at " << times.front() << " before any reward event of its show; ";
    }
    // A reward event that came while its show was still open must pay that show's action.
    for (auto& [id, show] : rec.showOf) {
      auto end = rec.endOf.find(show);
      bool secondary = (show & kSecondaryShow) != 0;
      bool rewardedInTime = false;
      // A primary reward obliges payment only when it comes before the first end of its show;
      // later ones may or may not fall within the manager's grace time, so neither outcome is an
      // error. A secondary reward is itself an end, so comparing it with the first end would
      // wrongly exclude it.
      for (auto& [eventTime, eventShow] : rec.rewardEvents)
        if (eventShow == show && (secondary || end == rec.endOf.end() || eventTime < end->second))
          rewardedInTime = true;
      if (rewardedInTime && !rec.runs.contains(id))
        why << "action " << id << " was never paid although its show sent a reward event while open; ";
    }
    // An end at 9 s proves nothing about a pause at 10 s; only an end after the latest pause must
    // have set time running again.
    if (rec.lastSecondaryEnd > rec.lastPause && engine::Time::timeScale() == 0.0f)
      why << "time scale stuck at 0 after a secondary show ended at " << rec.lastSecondaryEnd << "; ";
    return why.str();
  }
};

// SC_PROPERTY_SEED=N plays only schedule N and prints what both networks and the game did;
// SC_PROPERTY_LIST=1 names every failing schedule.
TEST_F(RewardPropertyTest, RewardsArePaidOncePerRewardedShowAndSecondaryShowsNeverLeaveTheGamePaused) {
  // A replay returns before the coverage minimums, which a single schedule could not meet.
  if (const char* seed = std::getenv("SC_PROPERTY_SEED")) {
    Record rec;
    std::vector<std::string> trace;
    std::string broken = play(std::stoull(seed), rec, &trace);
    for (auto& line : trace) std::cout << line << "\n";
    EXPECT_EQ(broken, "");
    return;
  }
  int failures = 0;
  int paid = 0, rewardEvents = 0, secondaryEnds = 0, disturbed = 0;
  std::string firstFailure;
  for (int seed = 1; seed <= kSchedules; ++seed) {
    Record rec;
    std::string broken = play(static_cast<uint64_t>(seed), rec);
    for (auto& [id, times] : rec.runs) paid += static_cast<int>(times.size());
    rewardEvents += static_cast<int>(rec.rewardEvents.size());
    secondaryEnds += rec.secondaryEnds;
    disturbed += static_cast<int>(rec.disturbed.size());
    if (!broken.empty()) {
      // The loop goes on after a failure, so the final message gives the number of failing
      // schedules beside the first one's seed.
      if (failures++ == 0) firstFailure = "seed " + std::to_string(seed) + ": " + broken;
      if (std::getenv("SC_PROPERTY_LIST")) std::cout << "seed " << seed << ": " << broken << "\n";
    }
  }
  EXPECT_EQ(failures, 0) << "first: " << firstFailure;
  // The schedules must reach the paths they are meant to test.
  EXPECT_GT(paid, kSchedules / 4);
  // More rewards must be sent than paid, which proves that the runs contain repeated or late
  // rewards that were left unpaid.
  EXPECT_GT(rewardEvents, paid);
  EXPECT_GT(secondaryEnds, kSchedules / 4);
  EXPECT_GT(disturbed, 0);
  std::cout << "[ property ] " << kSchedules << " schedules, " << paid << " rewards paid, " << rewardEvents
            << " reward events, " << secondaryEnds << " secondary show ends, " << disturbed
            << " shows open while an ended show sent its end again\n";
}

}  // namespace
