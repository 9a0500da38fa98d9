/*
 * Brings the ad networks up in timed steps and recovers when the device was offline. Awake settles
 * which manager lives and sets the memory tier, then Start picks the unit identifiers, waits, and
 * initialises the primary network, whose callback starts the staggered loads. The network watch is
 * a second way in: it pauses the game until a connection returns, then shows the banner or
 * initialises the network itself. Both ways set isAdmobInitialized. Callbacks given to the network
 * hold a Ref, because the manager may be destroyed before they run.
 */
#include "game/ads/MyAdsManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/RUZ_AdsManager.h"

using engine::Debug;

namespace {
// Memory tiers, in megabytes of total device memory.
constexpr int kTwoGbTier = 2560;
// 3584 is 3.5 x 1024, so a device reporting 4096 MB clears this limit and one reporting 3072 MB
// does not.
constexpr int kThreeGbTier = 3584;
constexpr int kFourGbTier = 4608;
}  // namespace

// Looked up afresh on each call, since the holder can appear late or be destroyed. The result may
// be null, so callers check it.
AdsRemoteConfigManager* MyAdsManager::config() { return AdsRemoteConfigManager::launch().Instance.get(); }

MyAdsManager* MyAdsManager::Instance() {
  if (!launch().instance) {
    // Covers a call made before the manager's own Awake has filled the slot.
    if (auto* found = engine::findObjectOfType<MyAdsManager>()) {
      launch().instance = found;
      engine::dontDestroyOnLoad(found->gameObject());
    }
  }
  return launch().instance.get();
}

void MyAdsManager::Awake() {
  if (!launch().instance) {
    launch().instance = this;
    engine::dontDestroyOnLoad(gameObject());
  } else if (launch().instance.get() != this) {
    engine::destroy(&gameObject());
  }
  SetMemoryTier();
}

void MyAdsManager::SetMemoryTier() {
  // Test units open every tier, so all formats can be tried on a device of any size.
  if (adType == AdType::TestAds) {
    launch().AdsForTwoGB = launch().AdsForThreeGB = launch().AdsForAboveThreeGB = launch().AdsForAboveFourGB = true;
    return;
  }
  // The comparisons are strict and the flags cumulative: 3000 MB sets the two and three flags
  // only, 4096 MB adds AboveThree, and 5000 MB sets all four.
  int memory = engine::platform().systemMemoryMB();
  launch().AdsForTwoGB = true;
  launch().AdsForThreeGB = memory > kTwoGbTier;
  launch().AdsForAboveThreeGB = memory > kThreeGbTier;
  launch().AdsForAboveFourGB = memory > kFourGbTier;
}

void MyAdsManager::Start() { StartCoroutine(StartSequence()); }

void MyAdsManager::OnDestroy() {
  // Dropped whenever it was made, whatever the configuration says now: the notifier must never
  // call into a destroyed manager.
  if (appStateSubscription_) sdk::PrimaryNetwork::instance().removeAppStateListener(appStateSubscription_);
  // Zero means no subscription, which is what OnAdmobInitialized tests before adding one.
  appStateSubscription_ = 0;
}

bool MyAdsManager::IsInternetAvailable() const {
  return engine::platform().internetReachability() != engine::NetworkReachability::NotReachable;
}

// Needs the tier flags, so it must run after SetMemoryTier; Awake coming before Start ensures
// that.
void MyAdsManager::SetAdIds() {
  if (adType == AdType::TestAds) {
    admobInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    admobBannerId = "ca-app-pub-3940256099942544/6300978111";
    admobRewardedId = "ca-app-pub-3940256099942544/5224354917";
    admobOpenAppAdsId = "ca-app-pub-3940256099942544/3419835294";
    admobRewardedInterstitialId = "ca-app-pub-3940256099942544/5354046379";
    return;
  }
  // With the tiers set, 2048 MB leaves the three upper flags false and selects the Two_Gb
  // identifiers, while 3000 MB selects the Three_Gb ones. Only banner and interstitial have such a
  // pair.
  bool upperTiers =
      !launch().AdsForTwoGB || launch().AdsForThreeGB || launch().AdsForAboveThreeGB || launch().AdsForAboveFourGB;
  admobBannerId = upperTiers ? admobBannerId_Three_Gb : admobBannerId_Two_Gb;
  admobInterstitialId = upperTiers ? admobInterstitialId_Three_Gb : admobInterstitialId_Two_Gb;
  admobRewardedId = rewardedVideoId;
  admobRewardedInterstitialId = admobRewardedInterstitialId_Three_Gb;
  admobOpenAppAdsId = appOpenId_Three_Gb;
}

engine::Routine MyAdsManager::StartSequence() {
  SetAdIds();
  // The remote configuration fetch starts 0.2 s after its own Start, so when both objects start
  // together it has about 1.8 s to answer before InitializeAds reads the flags.
  co_await engine::WaitForSecondsRealtime{2.0f};
  InitializeAds();
}

void MyAdsManager::InitializeAds() {
  // Nothing is retried here. After an offline start, the network watch is what initialises the
  // network.
  if (!IsInternetAvailable()) return;
  AdsRemoteConfigManager* holder = config();
  if (!holder) Debug::LogWarning("MyAdsManager: no AdsRemoteConfigManager; HideAllAds is read as false");
  if (holder && holder->HideAllAds) return;
  // Without a holder the preference falls to Unity.
  adPriority = holder && holder->AdmobPriority ? AdPriority::Admob : AdPriority::Unity;
  engine::Ref<MyAdsManager> self(this);
  sdk::PrimaryNetwork::instance().initialize([self] {
    if (auto* m = self.get()) m->OnAdmobInitialized();
  });
}

void MyAdsManager::OnAdmobInitialized() {
  Debug::Log("Initialized");
  isAdmobInitialized = true;
  StartCoroutine(LoadingSequence());
  if (AdsRemoteConfigManager* holder = config()) {
    // Copied once at this point; a fetch that completes later changes only the holder's CapTime.
    cappingTime = holder->CapTime;
    // The second test keeps a repeated initialisation from adding another listener, whose number
    // would overwrite the one OnDestroy has to remove.
    if (holder->useAppOpenOnResume && !appStateSubscription_) {
      engine::Ref<MyAdsManager> self(this);
      appStateSubscription_ = sdk::PrimaryNetwork::instance().addAppStateListener([self](sdk::AppState state) {
        if (auto* m = self.get()) m->OnAppStateChanged(state);
      });
    }
  }
}

// Spreads the work out: app-open loads at 0 s, interstitial at 0.6, rewarded interstitial at 1.2,
// the secondary network at 2.4, and the app-open ad is offered at 3.6.
engine::Routine MyAdsManager::LoadingSequence() {
  RequestAndShowOpenAppAd();
  co_await delay_0_6;
  RequestAdmobInterstitial();
  co_await delay_0_6;
  RequestAdmobRewardedInterstitial();
  co_await delay_0_6;
  co_await delay_0_6;
  InitUnityAds();
  co_await delay_0_6;
  co_await delay_0_6;
  ShowOpenAppAdIfAvailable();
}

// --- Network watch ---------------------------------------------------------------------------

void MyAdsManager::CheckNetworkConnection() {
  AdsRemoteConfigManager* holder = config();
  if (!holder) {
    Debug::LogWarning("MyAdsManager: no AdsRemoteConfigManager; the network watch does not start");
    return;
  }
  if (holder->useNoInternetPanel) StartCoroutine(NetworkConnection());
}

engine::Routine MyAdsManager::NetworkConnection() {
  co_await delay_0_2;
  // The game freezes during the check, so each wait in this routine has to be in real time; a
  // scaled wait would not end at time scale 0.
  engine::Time::setTimeScale(0);
  if (!UI.noInternetPanel)
    Debug::LogWarning("MyAdsManager: UI.noInternetPanel is not set; no panel is shown while offline");
  // Polls once a second. When the device is already online the body is skipped and the time scale
  // returns to 1 without a wait in between.
  while (!IsInternetAvailable()) {
    if (auto* panel = UI.noInternetPanel.get()) panel->setActive(true);
    adsStopInput = true;
    co_await engine::WaitForSecondsRealtime{1.0f};
  }
  engine::Time::setTimeScale(1);
  adsStopInput = false;
  if (auto* panel = UI.noInternetPanel.get()) panel->setActive(false);
  co_await delay_0_6;
  AdsRemoteConfigManager* holder = config();
  // isInitialize is still false if no fetch has completed, as after an offline launch. A holder
  // that already has its values is left alone.
  if (holder && !holder->isInitialize) holder->InitilizeAndFetch();
  // Two waits of 0.6 s give that fetch 1.2 s to deliver before ads are requested.
  co_await delay_0_6;
  co_await delay_0_6;
  // An initialised network needs only its banner back; otherwise it is initialised here, with
  // loadAdsAfterInternet following instead of LoadingSequence.
  if (isAdmobInitialized) {
    RUZ_AdsManager::ShowBanner();
    co_return;
  }
  engine::Ref<MyAdsManager> self(this);
  sdk::PrimaryNetwork::instance().initialize([self] {
    if (auto* m = self.get()) m->OnAdmobInitializedAfterInternet();
  });
}

void MyAdsManager::OnAdmobInitializedAfterInternet() {
  Debug::Log("Initialized After");
  StartCoroutine(loadAdsAfterInternet());
  isAdmobInitialized = true;
}

engine::Routine MyAdsManager::loadAdsAfterInternet() {
  RUZ_AdsManager::ShowBanner();
  co_await delay_0_2;
  // Devices with more than 2560 MB load the rewarded interstitial first, which moves the
  // interstitial request from 0.2 s to 0.8 s.
  if (launch().AdsForThreeGB) {
    RequestAdmobRewardedInterstitial();
    co_await delay_0_6;
  }
  RequestAdmobInterstitial();
}

SC_COMPONENT(MyAdsManager) {
  t.field("adsStopInput", &MyAdsManager::adsStopInput);
  t.field("adPriority", &MyAdsManager::adPriority);
  t.field("UI", &MyAdsManager::UI);
  t.field("adType", &MyAdsManager::adType);
  t.field("simpleBanner", &MyAdsManager::simpleBanner);
  t.field("appOpenOrientation", &MyAdsManager::appOpenOrientation);
  t.field("appOpenId_Three_Gb", &MyAdsManager::appOpenId_Three_Gb);
  t.field("bannerPosition", &MyAdsManager::bannerPosition);
  t.field("admobBannerId_Two_Gb", &MyAdsManager::admobBannerId_Two_Gb);
  t.field("admobBannerId_Three_Gb", &MyAdsManager::admobBannerId_Three_Gb);
  t.field("admobInterstitialId_Two_Gb", &MyAdsManager::admobInterstitialId_Two_Gb);
  t.field("admobInterstitialId_Three_Gb", &MyAdsManager::admobInterstitialId_Three_Gb);
  t.field("admobRewardedInterstitialId_Three_Gb", &MyAdsManager::admobRewardedInterstitialId_Three_Gb);
  t.field("rewardedVideoId", &MyAdsManager::rewardedVideoId);
  t.field("unityId", &MyAdsManager::unityId);
  t.field("unityInterstitalId", &MyAdsManager::unityInterstitalId);
  t.field("unityRewardedId", &MyAdsManager::unityRewardedId);
  t.field("cappingTime", &MyAdsManager::cappingTime);
  t.method("CheckNetworkConnection", &MyAdsManager::CheckNetworkConnection);
  t.method("ResumeInput", &MyAdsManager::ResumeInput);
  t.method("RequestAndShowAdmobBanner", &MyAdsManager::RequestAndShowAdmobBanner);
  t.method("HideAdmobBanner", &MyAdsManager::HideAdmobBanner);
  // The app-open code passes some of these names to Invoke as strings, such as "LoadAppOpenAd", so
  // renaming a method means changing both places.
  t.method("RequestAndShowOpenAppAd", &MyAdsManager::RequestAndShowOpenAppAd);
  t.method("LoadAppOpenAd", &MyAdsManager::LoadAppOpenAd);
  t.method("ShowOpenAppAdIfAvailable", &MyAdsManager::ShowOpenAppAdIfAvailable);
  t.method("DisableAppOpenLoading", &MyAdsManager::DisableAppOpenLoading);
  t.method("RequestAdmobInterstitial", &MyAdsManager::RequestAdmobInterstitial);
  t.method("ShowInterstitialAds", &MyAdsManager::ShowInterstitialAds);
  t.method("RequestRewardedVideo", &MyAdsManager::RequestRewardedVideo);
  t.method("RequestAdmobRewardedInterstitial", &MyAdsManager::RequestAdmobRewardedInterstitial);
  t.method("loadUnityInterstitial", &MyAdsManager::loadUnityInterstitial);
  t.method("loadUnityRewardedVideo", &MyAdsManager::loadUnityRewardedVideo);
  t.method("ShowUnityInterstitial", &MyAdsManager::ShowUnityInterstitial);
  t.method("ShowUnityRewardedVideo", &MyAdsManager::ShowUnityRewardedVideo);
}
