#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "sdk/ads/AdsScript.h"
#include "sdk/ads/Journal.h"
#include "sdk/ads/SecondaryTypes.h"

namespace engine {
class Runtime;
}

namespace sdk {

/// The secondary ad network's client: initialise with a game id, load and show placements, with
/// listeners for each. Events reach listeners on the main thread through Delivery; a listener
/// that has been destroyed is never called. Every show ends with exactly one completion or failure
/// event: whatever a script has after that for the same show is dropped.
class SecondaryNetwork {
 public:
  /// The current Runtime's client.
  static SecondaryNetwork& instance();
  ~SecondaryNetwork();

  void initialize(const std::string& gameId, bool testMode, InitializationListener* listener);
  bool isInitialized() const { return initialized_; }
  bool testMode() const { return testMode_; }
  const std::string& gameId() const { return gameId_; }

  /// Loads a placement; the listener hears loaded or failed-to-load.
  void load(const std::string& placementId, LoadListener* listener);
  /// Shows a loaded placement; the listener hears start, click, and completion or failure.
  /// Not initialised, not loaded or already showing: a failure event.
  void show(const std::string& placementId, ShowListener* listener);
  bool isLoaded(const std::string& placementId) const { return loaded_.count(placementId) > 0; }
  bool isShowing() const { return showing_ != 0; }
  /// Presses the on-screen close button of the ad being shown (a skip).
  bool pressClose();

  void setScript(SecondaryScript script) { script_ = std::move(script); }
  SecondaryScript& script() { return script_; }
  Journal& journal() { return journal_; }

  /// Stops delivering to listener (its destructor calls this).
  void forget(const SecondaryListener* listener);
  /// A fresh launch: default script, not initialised, nothing loaded, empty journal.
  void reset();

 private:
  friend class engine::Runtime;
  SecondaryNetwork() = default;
  uint64_t enrol(const SecondaryListener* listener);
  bool stillListening(const SecondaryListener* listener, uint64_t ticket) const;
  template <class L, class Fn>
  void tell(L* listener, double delay, Fn fn);
  /// After delay: change (the network's own state), then fn for the listener if still there.
  template <class L, class Change, class Fn>
  void happen(L* listener, double delay, Change change, Fn fn);
  void deliverShow(const std::string& placementId, ShowListener* listener,
                   const SecondaryListener* key, uint64_t ticket,
                   const PlacementShowEvent& e, uint64_t show);
  double now() const;

  SecondaryScript script_;
  Journal journal_;
  bool initialized_ = false;
  bool testMode_ = false;
  std::string gameId_;
  std::set<std::string> loaded_;
  uint64_t showing_ = 0;        // the serial of the show on screen, 0 when none
  uint64_t skippedShow_ = 0;    // a show the player closed early
  std::set<uint64_t> endedShows_;
  uint64_t serial_ = 0;
  uint64_t generation_ = 0;
  std::map<const SecondaryListener*, uint64_t> listeners_;
  engine::Ref<engine::GameObject> overlay_;
  std::string overlayPlacement_;
  ShowListener* overlayListener_ = nullptr;
  const SecondaryListener* overlayKey_ = nullptr;
  uint64_t overlayTicket_ = 0;
};

}  // namespace sdk
