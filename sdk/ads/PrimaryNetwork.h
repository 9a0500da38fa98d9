#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/AdsScript.h"
#include "sdk/ads/Journal.h"
#include "sdk/ads/PrimaryTypes.h"

namespace engine {
class Runtime;
}

namespace sdk {

/// The primary ad network's client as the game sees it: initialisation, the app-state notifier,
/// and the script that decides what every load and show does. Every callback reaches the game on
/// the main thread through Delivery, never inside the call that caused it.
class PrimaryNetwork {
 public:
  /// The current Runtime's client.
  static PrimaryNetwork& instance();

  /// Initialises the client; onComplete runs once, after the scripted latency, for every call.
  void initialize(std::function<void()> onComplete);
  bool initialized() const { return initialized_; }

  /// Subscribes to foreground/background changes (told on the main thread, as the platform
  /// reports them); the id unsubscribes.
  int addAppStateListener(std::function<void(AppState)> listener);
  void removeAppStateListener(int id);
  size_t appStateListenerCount() const { return appStateListeners_.size(); }

  void setScript(PrimaryScript script) { script_ = std::move(script); }
  PrimaryScript& script() { return script_; }
  Journal& journal() { return journal_; }

  /// A fresh launch: default script, nothing initialised, no listeners, empty journal.
  void reset();

  // Used by the ad objects.
  double now() const;
  uint64_t nextSerial() { return ++serial_; }

 private:
  friend class engine::Runtime;
  PrimaryNetwork() = default;
  void platformAppState(bool paused);

  PrimaryScript script_;
  Journal journal_;
  bool initialized_ = false;
  uint64_t serial_ = 0;
  uint64_t generation_ = 0;
  int platformListener_ = 0;
  int nextListenerId_ = 1;
  std::map<int, std::function<void(AppState)>> appStateListeners_;
};

/// What every full-screen format shares: its events, whether it can still be shown, and
/// destruction. Events are the game's handlers; they are read when an event is delivered.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd();
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  std::function<void()> onOpened;
  std::function<void()> onClosed;
  std::function<void(const AdError&)> onFailedToOpen;
  std::function<void()> onImpression;
  std::function<void()> onClicked;
  std::function<void(const AdValue&)> onPaid;

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  /// True while loaded, not yet shown (or its show failed to open) and not destroyed.
  bool canShowAd() const { return !shown_ && !destroyed_; }
  /// Releases the ad: nothing it still had pending reaches the game.
  void destroy();
  bool destroyed() const { return destroyed_; }
  /// The response information as text (network, unit, request id).
  std::string responseInfo() const;
  /// The serial of the current show (0 before the first show).
  uint64_t showSerial() const { return showSerial_; }
  /// While one of this ad's events is being handled, the serial of the show it belongs to (a
  /// show that failed to open and one after it share the ad object); 0 otherwise.
  uint64_t eventShow() const { return eventShow_; }
  /// Presses the on-screen close button while the ad is open, as the player would.
  bool pressClose();

 protected:
  FullScreenAd(AdFormat format, std::string unitId);
  /// Plays the scripted show; onReward runs for each reward event of a rewarded format.
  void present(std::function<void(const Reward&)> onReward);

  template <class Ad, class Callback>
  static void loadAd(AdFormat format, const std::string& unitId, Callback callback);

 private:
  void deliver(const ShowEvent& event, uint64_t show);
  void openOverlay();
  void closeOverlay();
  void userClosed(uint64_t show);

  AdFormat format_;
  std::string unitId_;
  uint64_t serial_;
  uint64_t showSerial_ = 0;
  uint64_t eventShow_ = 0;
  bool shown_ = false;
  bool destroyed_ = false;
  bool userClosedShow_ = false;
  std::function<void(const Reward&)> onReward_;
  struct OverlayHandle;
  std::unique_ptr<OverlayHandle> overlay_;
};

class InterstitialAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
  /// Loads an interstitial; callback gets the ad or an error (or neither, on no fill).
  static void load(const std::string& unitId, const AdRequest& request, LoadCallback callback);
  void show() { present(nullptr); }

  explicit InterstitialAd(std::string unitId) : FullScreenAd(AdFormat::Interstitial, std::move(unitId)) {}
};

class RewardedAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
  static void load(const std::string& unitId, const AdRequest& request, LoadCallback callback);
  /// Shows the ad; onUserEarnedReward runs when the network reports the reward.
  void show(std::function<void(const Reward&)> onUserEarnedReward) { present(std::move(onUserEarnedReward)); }

  explicit RewardedAd(std::string unitId) : FullScreenAd(AdFormat::Rewarded, std::move(unitId)) {}
};

class RewardedInterstitialAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)>;
  static void load(const std::string& unitId, const AdRequest& request, LoadCallback callback);
  void show(std::function<void(const Reward&)> onUserEarnedReward) { present(std::move(onUserEarnedReward)); }

  explicit RewardedInterstitialAd(std::string unitId)
      : FullScreenAd(AdFormat::RewardedInterstitial, std::move(unitId)) {}
};

class AppOpenAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
  static void load(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                   LoadCallback callback);
  void show() { present(nullptr); }
  ScreenOrientation orientation() const { return orientation_; }

  AppOpenAd(std::string unitId, ScreenOrientation orientation)
      : FullScreenAd(AdFormat::AppOpen, std::move(unitId)), orientation_(orientation) {}

 private:
  ScreenOrientation orientation_;
};

/// A banner view: created from a unit, a size and a position; shown as soon as an ad loads.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::string unitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  std::function<void()> onLoaded;
  std::function<void(const AdError&)> onLoadFailed;
  std::function<void()> onOpened;
  std::function<void()> onClosed;

  /// Asks for an ad; onLoaded or onLoadFailed follows after the scripted latency.
  void loadAd(const AdRequest& request);
  void show();
  void hide();
  void destroy();

  const std::string& unitId() const { return unitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool visible() const { return visible_; }
  bool hasAd() const { return hasAd_; }
  int loadCalls() const { return loadCalls_; }
  /// The player taps the banner: its full-screen content opens now and closes stay seconds later.
  void click(double staySeconds = 2);

 private:
  void scheduleRefresh();
  void updateOverlay();

  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  bool visible_ = true;
  bool hasAd_ = false;
  bool destroyed_ = false;
  int loadCalls_ = 0;
  uint64_t refreshGeneration_ = 0;
  struct OverlayHandle;
  std::unique_ptr<OverlayHandle> overlay_;
};

}  // namespace sdk
