/*
 * Plays the part of an ad network from a script: an initialize, load or show request is journaled
 * at once, and its outcome is queued through Delivery, so the answer arrives later and not inside
 * the call. A full-screen load takes a script step and may build an ad object; present() then
 * queues that show's events, and deliver() turns them into handler calls and overlay changes.
 * Banners follow the same path but keep one view that is loaded, shown, hidden and refreshed.
 * Queued ad events hold weak references, so ads and banners must be owned by a shared_ptr for
 * their events to arrive.
 */
#include "sdk/ads/PrimaryNetwork.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/Delivery.h"

namespace sdk {

namespace {

bool reachable() {
  return engine::platform().internetReachability() != engine::NetworkReachability::NotReachable;
}

const char* eventName(ShowEvent::Kind k) {
  switch (k) {
    case ShowEvent::Kind::Opened: return "opened";
    case ShowEvent::Kind::Reward: return "reward";
    case ShowEvent::Kind::Closed: return "closed";
    case ShowEvent::Kind::FailedToOpen: return "failedToOpen";
    case ShowEvent::Kind::Impression: return "impression";
    case ShowEvent::Kind::Clicked: return "clicked";
    case ShowEvent::Kind::Paid: break;
  }
  return "paid";
}

}  // namespace

// These names go into journal texts, so changing one changes what a prefix search finds.
// "Rewarded" is itself a prefix of "RewardedInterstitial": a search for "loaded Rewarded" counts
// both formats, while "event Rewarded " with its trailing space matches just the first.
const char* formatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::RewardedInterstitial: return "RewardedInterstitial";
    case AdFormat::AppOpen: break;
  }
  return "AppOpen";
}

// --- The client ----------------------------------------------------------------------------

PrimaryNetwork& PrimaryNetwork::instance() { return engine::Runtime::current().service<PrimaryNetwork>(); }

// Journal times come from the world's clock in both delivery modes, and are 0 while no world
// exists.
double PrimaryNetwork::now() const {
  engine::World* w = engine::World::current();
  return w ? w->clock().realtimeSinceStartup : 0.0;
}

void PrimaryNetwork::initialize(std::function<void()> onComplete) {
  journal_.add(now(), "initialize");
  // The generation is remembered so that a reset() before the answer is due cancels it: started at
  // generation 3 and reset to 4, the event finds 3 != 4 and neither sets initialized_ nor calls
  // onComplete.
  uint64_t generation = generation_;
  Delivery::instance().after(script_.initializeLatency, [this, generation, done = std::move(onComplete)] {
    if (generation != generation_) return;
    initialized_ = true;
    journal_.add(now(), "init complete");
    if (done) done();
  });
}

int PrimaryNetwork::addAppStateListener(std::function<void(AppState)> listener) {
  // One platform listener serves all the listeners added here. It is registered on the first add
  // and stays until reset(), even if the map becomes empty; 0 stands for not registered.
  if (!platformListener_)
    platformListener_ = engine::AppState::addListener([this](bool paused) { platformAppState(paused); });
  int id = nextListenerId_++;
  appStateListeners_[id] = std::move(listener);
  return id;
}

void PrimaryNetwork::removeAppStateListener(int id) { appStateListeners_.erase(id); }

void PrimaryNetwork::platformAppState(bool paused) {
  AppState state = paused ? AppState::Background : AppState::Foreground;
  journal_.add(now(), paused ? "app state Background" : "app state Foreground");
  // A copy: a listener may unsubscribe while being told.
  auto listeners = appStateListeners_;
  // The loop runs over the copy but checks the live map, so a listener removed by an earlier one
  // in this round is skipped, and one added during the round waits for the next change.
  for (auto& [id, fn] : listeners)
    if (appStateListeners_.count(id) && fn) fn(state);
}

void PrimaryNetwork::reset() {
  script_ = PrimaryScript{};
  journal_.clear();
  initialized_ = false;
  // Cancels a pending initialize(). Ad and banner events do not look at this counter;
  // Delivery::reset() is what drops those.
  ++generation_;
  appStateListeners_.clear();
  if (platformListener_) engine::AppState::removeListener(platformListener_);
  platformListener_ = 0;
}

// --- Full-screen ads -------------------------------------------------------------------------

struct FullScreenAd::OverlayHandle {
  // The type is complete only from here on, so code that creates, reads or destroys the handle,
  // destructors included, has to stay in this file below it.
  engine::Ref<engine::GameObject> object;
};

FullScreenAd::FullScreenAd(AdFormat format, std::string unitId)
    : format_(format), unitId_(std::move(unitId)), serial_(PrimaryNetwork::instance().nextSerial()),
      overlay_(std::make_unique<OverlayHandle>()) {}

FullScreenAd::~FullScreenAd() { closeOverlay(); }

// Calling it again does nothing, so the journal gets one destroy entry per ad. Events still queued
// for the ad are not removed; deliver() ignores them once destroyed_ is set.
void FullScreenAd::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  closeOverlay();
  PrimaryNetwork::instance().journal().add(PrimaryNetwork::instance().now(),
                                           std::string("destroy ") + formatName(format_));
}

std::string FullScreenAd::responseInfo() const {
  return "{ \"network\": \"primary stand-in\", \"format\": \"" + std::string(formatName(format_)) +
         "\", \"unit\": \"" + unitId_ + "\", \"response\": " + std::to_string(serial_) + " }";
}

// Shared by the four full-screen formats. The outcome is settled at the time of the call and only
// its report waits for the latency, so losing the connection in between does not change the
// answer.
template <class Ad, class Callback>
void FullScreenAd::loadAd(AdFormat format, const std::string& unitId, Callback callback) {
  PrimaryNetwork& net = PrimaryNetwork::instance();
  net.journal().add(net.now(), std::string("load ") + formatName(format) + " " + unitId);
  // The step is taken before the network check, so a load made offline still uses up one step of
  // the script.
  LoadStep step = net.script().format(format).loads.take();
  std::shared_ptr<Ad> ad;
  std::optional<AdError> error;
  if (!reachable()) error = AdError{"Network error."};
  else if (step.result == LoadStep::Result::Error) error = AdError{step.error};
  else if (step.result == LoadStep::Result::Ad) ad = callback.make();
  // The queued event owns the new ad until it is reported; if the callback does not keep the
  // pointer, the ad is destroyed afterwards.
  Delivery::instance().after(step.latency, [format, ad, error, done = std::move(callback.done)] {
    PrimaryNetwork& n = PrimaryNetwork::instance();
    n.journal().add(n.now(), std::string(ad ? "loaded " : error ? "load failed " : "no fill ") + formatName(format));
    // No fill arrives as a null ad with no error, so a callback must test the ad and not rely on
    // the error alone.
    if (done) done(ad, error);
  });
}

namespace {
// What loadAd() needs from a format: make builds the ad and runs during the load call, and only
// when the script grants one; done receives the result later.
template <class Ad>
struct LoadJob {
  std::function<std::shared_ptr<Ad>()> make;
  std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done;
};
}  // namespace

void InterstitialAd::load(const std::string& unitId, const AdRequest&, LoadCallback callback) {
  loadAd<InterstitialAd>(AdFormat::Interstitial, unitId,
                         LoadJob<InterstitialAd>{[unitId] { return std::make_shared<InterstitialAd>(unitId); },
                                                 std::move(callback)});
}

void RewardedAd::load(const std::string& unitId, const AdRequest&, LoadCallback callback) {
  loadAd<RewardedAd>(AdFormat::Rewarded, unitId,
                     LoadJob<RewardedAd>{[unitId] { return std::make_shared<RewardedAd>(unitId); },
                                         std::move(callback)});
}

void RewardedInterstitialAd::load(const std::string& unitId, const AdRequest&, LoadCallback callback) {
  loadAd<RewardedInterstitialAd>(
      AdFormat::RewardedInterstitial, unitId,
      LoadJob<RewardedInterstitialAd>{[unitId] { return std::make_shared<RewardedInterstitialAd>(unitId); },
                                      std::move(callback)});
}

void AppOpenAd::load(const std::string& unitId, ScreenOrientation orientation, const AdRequest&,
                     LoadCallback callback) {
  loadAd<AppOpenAd>(AdFormat::AppOpen, unitId,
                    LoadJob<AppOpenAd>{[unitId, orientation] { return std::make_shared<AppOpenAd>(unitId, orientation); },
                                       std::move(callback)});
}

void FullScreenAd::present(std::function<void(const Reward&)> onReward) {
  PrimaryNetwork& net = PrimaryNetwork::instance();
  uint64_t show = net.nextSerial();
  net.journal().add(net.now(), std::string("show ") + formatName(format_), show);
  // Weak, so a queued event does not keep an ad alive that the game has let go; its remaining
  // events are then lost without a report.
  std::weak_ptr<FullScreenAd> self = weak_from_this();
  if (destroyed_ || shown_) {
    // A second show of the same ad object fails to open, as the real client reports it.
    std::string why = destroyed_ ? "The ad has been destroyed." : "The ad has already been shown.";
    Delivery::instance().after(0, [self, why, show] {
      ShowEvent failed = ShowEvent::make(ShowEvent::Kind::FailedToOpen, 0);
      failed.error = why;
      if (auto ad = self.lock()) ad->deliver(failed, show);
    });
    return;
  }
  // Set at the call and not at the opened event, so a second present() made while the first is
  // still opening is refused.
  shown_ = true;
  showSerial_ = show;
  onReward_ = std::move(onReward);
  // The whole timeline is queued at once, with times counted from this call: events at 0.1 and 5.1
  // of a show made at 20 s fall due at 20.1 and 25.1. Events with the same time keep their list
  // order through Delivery's sequence number. timeline() must go on returning its vector by value,
  // because the step it is called on is a temporary.
  for (const ShowEvent& e : net.script().format(format_).shows.take().timeline(format_)) {
    Delivery::instance().after(e.at, [self, e, show] {
      if (auto ad = self.lock()) ad->deliver(e, show);
    });
  }
}

void FullScreenAd::deliver(const ShowEvent& e, uint64_t show) {
  if (destroyed_) return;
  // Once the player pressed close, the rest of that show's script never happens.
  if (userClosedShow_ && show == showSerial_ && !(e.kind == ShowEvent::Kind::Closed && e.at < 0)) return;
  PrimaryNetwork& net = PrimaryNetwork::instance();
  net.journal().add(net.now(), std::string("event ") + formatName(format_) + " " + eventName(e.kind), show);
  // Keep this object alive through the handlers even if one of them drops the last reference.
  auto keep = shared_from_this();
  // eventShow_ names the show whose event is being handled while the handlers run, and the
  // destructor puts the old value back even if one throws. It must be declared after keep: locals
  // are destroyed in reverse order, so the ad is still alive when its member is written.
  struct EventShowScope {
    uint64_t& slot;
    uint64_t saved;
    ~EventShowScope() { slot = saved; }
  } scope{eventShow_, std::exchange(eventShow_, show)};
  switch (e.kind) {
    case ShowEvent::Kind::Opened:
      openOverlay();
      if (onOpened) onOpened();
      break;
    case ShowEvent::Kind::Closed:
      closeOverlay();
      if (onClosed) onClosed();
      break;
    // The show number matters here: if show 7 is playing and a second call, numbered 8, is
    // refused, its failure differs from showSerial_ and leaves shown_ set.
    case ShowEvent::Kind::FailedToOpen:
      // An ad that never opened can be offered again.
      if (show == showSerial_) shown_ = false;
      closeOverlay();
      if (onFailedToOpen) onFailedToOpen(AdError{e.error.empty() ? "The ad could not be shown." : e.error});
      break;
    case ShowEvent::Kind::Reward:
      // The callback belongs to the show it was given with; a later show of this object has its own.
      if (onReward_ && show == showSerial_) onReward_(Reward{});
      break;
    case ShowEvent::Kind::Impression:
      if (onImpression) onImpression();
      break;
    case ShowEvent::Kind::Clicked:
      if (onClicked) onClicked();
      break;
    case ShowEvent::Kind::Paid:
      if (onPaid) onPaid(AdValue{e.value, e.currency});
      break;
  }
}

// A repeated opened event keeps the overlay already there. The close callback carries the show
// number, so a press is matched to the show the overlay was opened for.
void FullScreenAd::openOverlay() {
  if (overlay_->object) return;
  uint64_t show = showSerial_;
  std::weak_ptr<FullScreenAd> self = weak_from_this();
  overlay_->object = AdOverlay::openFullScreen(formatName(format_), [self, show] {
    if (auto ad = self.lock()) ad->userClosed(show);
  });
}

void FullScreenAd::closeOverlay() {
  if (overlay_) AdOverlay::close(overlay_->object);
}

bool FullScreenAd::pressClose() { return AdOverlay::pressClose(overlay_->object); }

// Accepts the first press for the current show and ignores repeats. The flag is set right away,
// which silences script events due before the queued close, a reward among them.
void FullScreenAd::userClosed(uint64_t show) {
  if (show != showSerial_ || userClosedShow_) return;
  userClosedShow_ = true;
  std::weak_ptr<FullScreenAd> self = weak_from_this();
  // at < 0 marks the player's own close, which the script's remaining events do not cancel.
  Delivery::instance().after(0, [self, show] {
    if (auto ad = self.lock()) ad->deliver(ShowEvent::make(ShowEvent::Kind::Closed, -1), show);
  });
}

// --- Banner ----------------------------------------------------------------------------------

struct BannerView::OverlayHandle {
  engine::Ref<engine::GameObject> object;
};

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position), overlay_(std::make_unique<OverlayHandle>()) {
  PrimaryNetwork& net = PrimaryNetwork::instance();
  net.journal().add(net.now(), "banner create " + unitId_);
}

BannerView::~BannerView() { AdOverlay::close(overlay_->object); }

void BannerView::loadAd(const AdRequest&) {
  PrimaryNetwork& net = PrimaryNetwork::instance();
  net.journal().add(net.now(), "load Banner " + unitId_);
  ++loadCalls_;
  LoadStep step = net.script().banner.loads.take();
  // Unlike the full-screen formats, a banner reports no fill as an error, through onLoadFailed.
  std::optional<AdError> error;
  if (!reachable()) error = AdError{"Network error."};
  else if (step.result == LoadStep::Result::Error) error = AdError{step.error};
  else if (step.result == LoadStep::Result::NoFill) error = AdError{"No fill."};
  std::weak_ptr<BannerView> self = weak_from_this();
  Delivery::instance().after(step.latency, [self, error] {
    auto view = self.lock();
    if (!view || view->destroyed_) return;
    PrimaryNetwork& n = PrimaryNetwork::instance();
    n.journal().add(n.now(), error ? "load failed Banner" : "loaded Banner");
    // A failed load leaves hasAd_ and the refresh timer alone, so an ad from an earlier load stays
    // on screen.
    if (error) {
      if (view->onLoadFailed) view->onLoadFailed(*error);
      return;
    }
    // Must be set before updateOverlay(), which reads it to decide whether the banner may appear.
    view->hasAd_ = true;
    view->updateOverlay();
    view->scheduleRefresh();
    if (view->onLoaded) view->onLoaded();
  });
}

void BannerView::scheduleRefresh() {
  double every = PrimaryNetwork::instance().script().banner.refreshSeconds;
  if (every <= 0) return;
  // Raising the counter retires the timer set before, so repeated loads do not stack up refreshes.
  // With a 30 s interval, a load finishing at 0 s sets a timer for 30 s; another finishing at 10 s
  // outdates it, and the next refresh comes at 40 s.
  uint64_t generation = ++refreshGeneration_;
  std::weak_ptr<BannerView> self = weak_from_this();
  Delivery::instance().after(every, [self, generation] {
    auto view = self.lock();
    if (!view || view->destroyed_ || generation != view->refreshGeneration_) return;
    // A hidden banner does not refresh; it tries again at the next interval.
    if (!view->visible_ || !reachable()) return view->scheduleRefresh();
    PrimaryNetwork& n = PrimaryNetwork::instance();
    n.journal().add(n.now(), "loaded Banner (refresh)");
    // A refresh takes no load step from the script and does not raise loadCalls_. The next one is
    // queued before the handler runs, so a handler that destroys the banner or loads again also
    // outdates it.
    view->scheduleRefresh();
    if (view->onLoaded) view->onLoaded();
  });
}

void BannerView::show() {
  PrimaryNetwork::instance().journal().add(PrimaryNetwork::instance().now(), "banner show");
  visible_ = true;
  updateOverlay();
}

// hasAd_ is kept, so a later show() brings the banner back without a new load.
void BannerView::hide() {
  PrimaryNetwork::instance().journal().add(PrimaryNetwork::instance().now(), "banner hide");
  visible_ = false;
  updateOverlay();
}

// Final for this view: destroyed_ is not cleared again here, so a later show() opens nothing, and
// queued load, refresh and click events return early.
void BannerView::destroy() {
  destroyed_ = true;
  visible_ = false;
  updateOverlay();
}

// Brings the overlay in line with the three flags and may be called at any time. show() and the
// end of a load can therefore come in either order; whichever is second opens the banner.
void BannerView::updateOverlay() {
  bool onScreen = visible_ && hasAd_ && !destroyed_;
  if (onScreen && !overlay_->object) overlay_->object = AdOverlay::openBanner("Banner", position_, size_);
  if (!onScreen) AdOverlay::close(overlay_->object);
}

void BannerView::click(double staySeconds) {
  std::weak_ptr<BannerView> self = weak_from_this();
  auto event = [self](bool open) {
    auto view = self.lock();
    if (!view || view->destroyed_) return;
    PrimaryNetwork& n = PrimaryNetwork::instance();
    n.journal().add(n.now(), open ? "event Banner opened" : "event Banner closed");
    auto& handler = open ? view->onOpened : view->onClosed;
    if (handler) handler();
  };
  // With a stay of 0 both events are due together on the frame clock, and the one queued first,
  // opened, is still delivered first.
  Delivery::instance().after(0, [event] { event(true); });
  Delivery::instance().after(staySeconds, [event] { event(false); });
}

}  // namespace sdk
