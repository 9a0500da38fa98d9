/*
 * Plays a scripted ad network behind an asynchronous interface. Requests are journalled and
 * decided at once, then queued with Delivery, which later updates the network's state and calls
 * the listener. The order is initialize(), load(), show(), and each result has to arrive before
 * the next call can count on it. Queued work carries two stamps: a generation, which reset()
 * advances, and a listener ticket, which forget() invalidates. A stale generation cancels the work
 * entirely; a stale ticket cancels only what is meant for the listener.
 */
#include "sdk/ads/SecondaryNetwork.h"

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/Delivery.h"

namespace sdk {

namespace {

// How long a request takes to find out that there is no connection.
constexpr double kOfflineLatency = 0.5;

bool reachable() {
  return engine::platform().internetReachability() != engine::NetworkReachability::NotReachable;
}

}  // namespace

// In each errorName() and in stateName() one case breaks to the final return, so a value outside
// the enum gets that case's name: a stray LoadError reads "TIMEOUT".
const char* errorName(InitializationError e) {
  switch (e) {
    case InitializationError::Unknown: return "UNKNOWN";
    case InitializationError::InternalError: return "INTERNAL_ERROR";
    case InitializationError::InvalidArgument: return "INVALID_ARGUMENT";
    case InitializationError::AdBlockerDetected: break;
  }
  return "AD_BLOCKER_DETECTED";
}

const char* errorName(LoadError e) {
  switch (e) {
    case LoadError::Unknown: return "UNKNOWN";
    case LoadError::InitializeFailed: return "INITIALIZE_FAILED";
    case LoadError::InternalError: return "INTERNAL_ERROR";
    case LoadError::InvalidArgument: return "INVALID_ARGUMENT";
    case LoadError::NoFill: return "NO_FILL";
    case LoadError::Timeout: break;
  }
  return "TIMEOUT";
}

const char* errorName(ShowError e) {
  switch (e) {
    case ShowError::NotInitialized: return "NOT_INITIALIZED";
    case ShowError::NotReady: return "NOT_READY";
    case ShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
    case ShowError::InvalidArgument: return "INVALID_ARGUMENT";
    case ShowError::NoConnection: return "NO_CONNECTION";
    case ShowError::AlreadyShowing: return "ALREADY_SHOWING";
    case ShowError::InternalError: return "INTERNAL_ERROR";
    case ShowError::Unknown: break;
  }
  return "UNKNOWN";
}

const char* stateName(ShowCompletionState s) {
  switch (s) {
    case ShowCompletionState::Completed: return "COMPLETED";
    case ShowCompletionState::Skipped: return "SKIPPED";
    case ShowCompletionState::Unknown: break;
  }
  return "UNKNOWN";
}

SecondaryListener::~SecondaryListener() {
  // A listener may outlive its runtime's network (a component torn down late): nothing to forget.
  if (auto* network = engine::Runtime::current().find<SecondaryNetwork>()) network->forget(this);
}

SecondaryNetwork& SecondaryNetwork::instance() { return engine::Runtime::current().service<SecondaryNetwork>(); }

SecondaryNetwork::~SecondaryNetwork() = default;

double SecondaryNetwork::now() const {
  engine::World* w = engine::World::current();
  return w ? w->clock().realtimeSinceStartup : 0.0;
}

// A listener already enrolled keeps its ticket, so several pending events for it stay valid
// together. reset() leaves serial_ alone and it is incremented before use, so tickets start at 1
// and do not repeat.
uint64_t SecondaryNetwork::enrol(const SecondaryListener* listener) {
  auto it = listeners_.find(listener);
  if (it != listeners_.end()) return it->second;
  uint64_t ticket = ++serial_;
  listeners_[listener] = ticket;
  return ticket;
}

// The address alone is not enough, since a new listener may be allocated where a destroyed one
// stood. If the old one held ticket 4 and the new one enrols as 9, events stamped 4 fail here.
bool SecondaryNetwork::stillListening(const SecondaryListener* listener, uint64_t ticket) const {
  auto it = listeners_.find(listener);
  return it != listeners_.end() && it->second == ticket;
}

void SecondaryNetwork::forget(const SecondaryListener* listener) { listeners_.erase(listener); }

template <class L, class Fn>
void SecondaryNetwork::tell(L* listener, double delay, Fn fn) {
  happen(listener, delay, [] {}, std::move(fn));
}

template <class L, class Change, class Fn>
void SecondaryNetwork::happen(L* listener, double delay, Change change, Fn fn) {
  // The base-class pointer is taken now, while the listener is alive: converting it later would
  // read the object (its virtual base) after it may have been destroyed.
  const SecondaryListener* key = listener;
  // A null listener gets ticket 0: change still runs and fn is skipped.
  uint64_t ticket = key ? enrol(key) : 0;
  uint64_t generation = generation_;
  Delivery::instance().after(delay, [this, listener, key, ticket, generation, change = std::move(change), fn = std::move(fn)] {
    if (generation != generation_) return;
    // The state changes before the listener is called, so OnInitializationComplete() already finds
    // isInitialized() true and can load at once.
    change();
    if (key && stillListening(key, ticket)) fn(*listener);
  });
}

void SecondaryNetwork::initialize(const std::string& gameId, bool testMode, InitializationListener* listener) {
  journal_.add(now(), "initialize " + gameId + (testMode ? " test" : " live"));
  gameId_ = gameId;
  testMode_ = testMode;
  bool ok = script_.initializeSucceeds && reachable() && !gameId.empty();
  InitializationError error = script_.initializeError;
  std::string message = script_.initializeMessage;
  // Being offline outranks an empty id, and both outrank the scripted error: offline with an empty
  // id reports InternalError, "No connection".
  if (!reachable()) {
    error = InitializationError::InternalError;
    message = "No connection";
  } else if (gameId.empty()) {
    error = InitializationError::InvalidArgument;
    message = "No game id";
  }
  // The network's own state changes whether or not anyone is still listening.
  happen(listener, script_.initializeLatency, [this, ok, error] {
    // A failure leaves initialized_ as it was, so an earlier success still holds.
    if (ok) initialized_ = true;
    journal_.add(now(), ok ? "init complete" : std::string("init failed ") + errorName(error));
  }, [ok, error, message](InitializationListener& l) {
    if (ok) l.OnInitializationComplete();
    else l.OnInitializationFailed(error, message);
  });
}

void SecondaryNetwork::load(const std::string& placementId, LoadListener* listener) {
  journal_.add(now(), "load " + placementId);
  PlacementLoadStep step;
  // The script is asked for a step only when initialised and online, so loads refused here leave
  // its sequence alone. A zero latency still goes through Delivery.
  if (!initialized_) step = {false, LoadError::InitializeFailed, "The SDK is not initialized", 0};
  else if (!reachable()) step = {false, LoadError::InternalError, "No connection", kOfflineLatency};
  else step = script_.placement(placementId).loads.take();
  happen(listener, step.latency, [this, placementId, step] {
    journal_.add(now(), (step.loaded ? "loaded " : "load failed ") + placementId);
    // Loads do not add up: loading a placement twice before showing it allows one show. A failed
    // load leaves an earlier successful one in place.
    if (step.loaded) loaded_.insert(placementId);
  }, [placementId, step](LoadListener& l) {
    if (step.loaded) l.OnUnityAdsAdLoaded(placementId);
    else l.OnUnityAdsFailedToLoad(placementId, step.error, step.message);
  });
}

void SecondaryNetwork::show(const std::string& placementId, ShowListener* listener) {
  uint64_t show = ++serial_;
  journal_.add(now(), "show " + placementId, show);
  // This lambda runs only inside show(), so it can capture by reference; the queued one outlives
  // the call and holds copies. The failure is journalled in the listener's callback, so a
  // forgotten listener leaves no entry for it.
  auto refuse = [&](ShowError error, std::string message) {
    tell(listener, 0, [this, placementId, error, message, show](ShowListener& l) {
      journal_.add(now(), "event " + placementId + " failure " + errorName(error), show);
      l.OnUnityAdsShowFailure(placementId, error, message);
    });
  };
  // The first failing check decides: a placement that is not loaded reports AlreadyShowing while
  // another show runs.
  if (!initialized_) return refuse(ShowError::NotInitialized, "The SDK is not initialized");
  if (showing_) return refuse(ShowError::AlreadyShowing, "Another ad is being shown");
  if (!loaded_.count(placementId)) return refuse(ShowError::NotReady, "Placement " + placementId + " is not ready");
  // The load is spent and the network marked busy now, not at Start. A second show() is refused in
  // the meantime, and even a show that ends in failure needs a new load.
  loaded_.erase(placementId);
  showing_ = show;
  const SecondaryListener* key = listener;
  uint64_t ticket = enrol(key);
  for (const PlacementShowEvent& e : script_.placement(placementId).shows.take().timeline()) {
    uint64_t generation = generation_;
    Delivery::instance().after(e.at, [this, placementId, listener, key, ticket, e, show, generation] {
      if (generation != generation_) return;
      deliverShow(placementId, listener, key, ticket, e, show);
    });
  }
}

void SecondaryNetwork::deliverShow(const std::string& placementId, ShowListener* listener,
                                   const SecondaryListener* key, uint64_t ticket,
                                   const PlacementShowEvent& e, uint64_t show) {
  using K = PlacementShowEvent::Kind;
  // A negative time marks the event made by pressClose(). From the press on, the script's own
  // events for that show are dropped without a journal entry, so a scripted completion cannot
  // overtake the skip.
  bool fromPlayer = e.at < 0;
  if (skippedShow_ == show && !fromPlayer) return;
  // The network's contract: a show ends once, with a completion or a failure; nothing of it
  // follows. A script that says more is cut short here.
  if (endedShows_.count(show)) {
    journal_.add(now(), "dropped event of ended show " + placementId, show);
    return;
  }
  bool ends = e.kind == K::Complete || e.kind == K::Failure;
  if (ends) endedShows_.insert(show);
  // The show is cleared before its listener hears of the end, so OnUnityAdsShowComplete() can
  // start the next one.
  if (ends && showing_ == show) {
    showing_ = 0;
    AdOverlay::close(overlay_);
  }
  const char* kind = e.kind == K::Start ? "start" : e.kind == K::Click ? "click" : e.kind == K::Complete ? "complete" : "failure";
  std::string detail = e.kind == K::Complete ? std::string(" ") + stateName(e.state)
                       : e.kind == K::Failure ? std::string(" ") + errorName(e.error)
                                              : std::string();
  journal_.add(now(), "event " + placementId + " " + kind + detail, show);
  // The listener and its ticket are kept with the overlay because pressClose() takes no arguments
  // and must reach the same listener. A repeated Start opens no second overlay.
  if (e.kind == K::Start && showing_ == show && !overlay_) {
    overlay_ = AdOverlay::openFullScreen("Video: " + placementId, [this] { pressClose(); });
    overlayPlacement_ = placementId;
    overlayListener_ = listener;
    overlayKey_ = key;
    overlayTicket_ = ticket;
  }
  // The steps above run even when the listener is gone; otherwise showing_ would stay set and
  // later shows would be refused.
  if (!stillListening(key, ticket)) return;
  switch (e.kind) {
    case K::Start: listener->OnUnityAdsShowStart(placementId); break;
    case K::Click: listener->OnUnityAdsShowClick(placementId); break;
    case K::Complete: listener->OnUnityAdsShowComplete(placementId, e.state); break;
    case K::Failure: listener->OnUnityAdsShowFailure(placementId, e.error, e.message); break;
  }
}

// Returns false until Start has opened the overlay, even though showing_ is set earlier. The skip
// goes through Delivery, so a second press before it arrives queues another one, which
// deliverShow() drops because the show has ended.
bool SecondaryNetwork::pressClose() {
  if (!showing_ || !overlay_) return false;
  uint64_t show = showing_;
  skippedShow_ = show;
  PlacementShowEvent skip = PlacementShowEvent::make(PlacementShowEvent::Kind::Complete, -1);
  skip.state = ShowCompletionState::Skipped;
  std::string placementId = overlayPlacement_;
  ShowListener* listener = overlayListener_;
  const SecondaryListener* key = overlayKey_;
  uint64_t ticket = overlayTicket_;
  uint64_t generation = generation_;
  Delivery::instance().after(0, [this, placementId, listener, key, ticket, skip, show, generation] {
    if (generation != generation_) return;
    deliverShow(placementId, listener, key, ticket, skip, show);
  });
  return true;
}

void SecondaryNetwork::reset() {
  script_ = SecondaryScript{};
  journal_.clear();
  initialized_ = false;
  testMode_ = false;
  gameId_.clear();
  loaded_.clear();
  showing_ = 0;
  skippedShow_ = 0;
  endedShows_.clear();
  // Delivery may still hold work from before the reset; advancing the generation turns it into
  // no-ops.
  ++generation_;
  listeners_.clear();
  AdOverlay::close(overlay_);
  overlayListener_ = nullptr;
  overlayKey_ = nullptr;
}

}  // namespace sdk
