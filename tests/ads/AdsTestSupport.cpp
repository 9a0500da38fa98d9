/*
 * Gives each ads test a launch of its own and drives it in fixed frames. freshLaunch makes the
 * runtime, the world and a served configuration; createManager then builds a manager in that
 * world, and the frame and run methods move time on. The platform, the temp folder and the table
 * of served files outlast a relaunch, while the runtime, the world, the log entries and the rig do
 * not.
 */
#include "tests/ads/AdsTestSupport.h"

#include "engine/core/Time.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace adstest {

using engine::GameObject;

// HideAllAds is the one flag left false, because here "on" means that ads may show. Tests copy
// this document and change single keys.
nlohmann::json allOn() {
  return {{"BannerShow", true},         {"HideAllAds", false},     {"OnPause", true},
          {"OnComplete", true},         {"ModeSelection", true},   {"LevelSelection", true},
          {"OnFailed", true},           {"AdaptiveBanner", true},  {"AppOpenAd", true},
          {"RewardedInterstitial", true}, {"AdmobPriority", true}, {"UseNoInternetPanel", true},
          {"UseAppOpenOnResume", true}, {"CappingTime", 10}};
}

// The platform is set up first because freshLaunch hands its address to the engine.
AdsTest::AdsTest() {
  platform.memoryMB = 4096;
  freshLaunch();
}

// The rig is emptied because its pointers lead into the world just destroyed; a test must call
// createManager again. Changes to the platform, such as memoryMB or setOnline(false), carry over
// into the new launch.
void AdsTest::relaunch() {
  world.reset();
  runtime.reset();
  log.clear();
  rig = AdsRig{};
  freshLaunch();
}

// The world goes before the runtime it belongs to, and both go while the platform, log and temp
// folder still exist.
AdsTest::~AdsTest() {
  world.reset();
  runtime.reset();
}

// The order matters: the runtime puts statics back to launch values, so the platform, the world
// and the configuration address must come after it.
void AdsTest::freshLaunch() {
  runtime.emplace();
  engine::setPlatform(&platform);
  world = std::make_unique<engine::World>();
  serveConfig(allOn());
}

void AdsTest::serveConfig(const nlohmann::json& doc) {
  // A file per document: the launches of a table serve the same few documents, and a file
  // rewritten in place is flushed to disk on every close, which the test would sit and wait for.
  std::string text = doc.dump();
  // The size is read before the insertion, so the first document becomes remote-config-0.json and
  // the second remote-config-1.json. Serving the first again finds its entry, writes nothing and
  // only sets the address back.
  auto [served, isNew] = servedFiles_.try_emplace(text, dir / ("remote-config-" + std::to_string(servedFiles_.size()) + ".json"));
  if (isNew) testsupport::writeFile(served->second, text);
  sdk::RemoteConfig::instance().setAddress(served->second.string());
}

void AdsTest::keepConfigFromEarlierRun(const nlohmann::json& doc) {
  auto file = dir / "kept" / "remote-config.json";
  testsupport::writeFile(file, doc.dump());
  sdk::RemoteConfig::instance().setCacheFile(file);
}

static GameObject& uiChild(engine::World& world, GameObject& parent, const char* name) {
  GameObject& go = world.createDormant(name);
  go.transform().setParent(&parent.transform(), false);
  go.setActive(false);
  return go;
}

// The root stays dormant until its fields are set, so the components wake with complete values.
// configure runs after the defaults and can override them, for example by clearing the secondary
// interstitial id. The result refers to the fixture's own rig, which the next call overwrites.
AdsRig& AdsTest::createManager(const std::function<void(MyAdsManager&)>& configure) {
  GameObject& root = world->createDormant("AdsManager");
  rig.root = &root;
  rig.holder = &root.addComponent<AdsRemoteConfigManager>();
  rig.manager = &root.addComponent<MyAdsManager>();
  rig.noInternetPanel = &uiChild(*world, root, "NoInternetPanel");
  rig.backdrop = &uiChild(*world, root, "AppOpenLoadingBG");
  rig.simpleBanner = &uiChild(*world, root, "SimpleBanner");
  MyAdsManager& m = *rig.manager;
  m.UI.noInternetPanel = rig.noInternetPanel;
  m.UI.AppOpenForegroundLoadingBG = rig.backdrop;
  m.simpleBanner = rig.simpleBanner;
  m.unityId = kUnityGame;
  m.unityInterstitalId = kUnityInterstitial;
  m.unityRewardedId = kUnityRewarded;
  if (configure) configure(m);
  world->wake(root);
  return rig;
}

// The caller's configure runs last, so it can replace any of these live ids.
AdsRig& AdsTest::createLiveManager(int memoryMB, const std::function<void(MyAdsManager&)>& configure) {
  platform.memoryMB = memoryMB;
  return createManager([&](MyAdsManager& m) {
    m.adType = AdType::LiveAds;
    m.admobBannerId_Two_Gb = "live/banner-2gb";
    m.admobBannerId_Three_Gb = "live/banner-3gb";
    m.admobInterstitialId_Two_Gb = "live/interstitial-2gb";
    m.admobInterstitialId_Three_Gb = "live/interstitial-3gb";
    m.admobRewardedInterstitialId_Three_Gb = "live/rewarded-interstitial";
    m.rewardedVideoId = "live/rewarded";
    m.appOpenId_Three_Gb = "live/app-open";
    if (configure) configure(m);
  });
}

void AdsTest::frame() {
  world->runFrame(kFrame);
  sdk::RemoteConfig::instance().waitForFetches();
}

void AdsTest::runFor(double seconds) { runUntil(now() + seconds); }

// The small slack absorbs rounding: a clock that ends a hair short of the asked time does not cost
// another frame. From zero, 0.1 s takes six frames.
void AdsTest::runUntil(double time) {
  while (now() + 1e-9 < time) frame();
}

// done() is asked before the first frame and again before the time limit is checked, so a
// condition that already holds takes no time and one met on the last frame still counts.
bool AdsTest::runUntil(const std::function<bool()>& done, double maxSeconds) {
  double end = now() + maxSeconds;
  while (!done()) {
    if (now() >= end) return false;
    frame();
  }
  return true;
}

void AdsTest::setOnline(bool online) {
  platform.reachability = online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                 : engine::NetworkReachability::NotReachable;
}

std::vector<std::string> AdsTest::lines() const {
  std::vector<std::string> out;
  for (auto& e : log.entries()) out.push_back(e.text);
  return out;
}

}  // namespace adstest
