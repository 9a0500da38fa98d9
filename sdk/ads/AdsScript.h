#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sdk/ads/PrimaryTypes.h"
#include "sdk/ads/SecondaryTypes.h"

// What the stand-in networks do when asked: fill, latency, errors, and what the player does with
// each shown ad. Read from the ads behaviour file, or built in code by tests.
namespace sdk {

/// Steps taken in order; once the list is used up its last step repeats.
template <class Step>
struct StepList {
  std::vector<Step> steps{Step{}};
  size_t next = 0;

  Step take() {
    if (steps.empty()) return Step{};
    const Step& s = steps[std::min(next, steps.size() - 1)];
    if (next < steps.size()) ++next;
    return s;
  }
};

/// One answer to a primary-network load.
struct LoadStep {
  enum class Result { Ad, NoFill, Error };
  Result result = Result::Ad;
  std::string error = "Internal error.";  // the message of an Error
  double latency = 0.5;
};

/// One event of a shown primary-network ad, at a time after the show call.
struct ShowEvent {
  enum class Kind { Opened, Reward, Closed, FailedToOpen, Impression, Clicked, Paid };
  Kind kind = Kind::Opened;
  double at = 0;
  std::string error;  // FailedToOpen
  int64_t value = 0;  // Paid, micros
  std::string currency = "USD";

  static ShowEvent make(Kind kind, double time) {
    ShowEvent e;
    e.kind = kind;
    e.at = time;
    return e;
  }
};

/// What the player does with one shown primary-network ad.
struct ShowStep {
  enum class Outcome { Watch, CloseEarly, FailToOpen };
  Outcome outcome = Outcome::Watch;
  double openAfter = 0.1;   // show call to opened (or to the failure)
  double duration = 5;      // opened to closed
  double rewardAt = -0.05;  // reward event relative to the close, rewarded formats watched to the end
  std::string error = "The ad could not be shown.";
  /// When not empty, used exactly as given (order, gaps, repeats) instead of the outcome.
  std::vector<ShowEvent> events;

  /// The events this step produces for a show, sorted by time.
  std::vector<ShowEvent> timeline(AdFormat format) const;
};

struct FormatScript {
  StepList<LoadStep> loads;
  StepList<ShowStep> shows;
  /// Banners only: a visible loaded banner reports a fresh ad this often (0: never).
  double refreshSeconds = 0;
};

struct PrimaryScript {
  double initializeLatency = 0.3;
  FormatScript banner, interstitial, rewarded, rewardedInterstitial, appOpen;
  FormatScript& format(AdFormat f);
};

/// One answer to a secondary-network load.
struct PlacementLoadStep {
  bool loaded = true;
  LoadError error = LoadError::NoFill;
  std::string message = "No fill";
  double latency = 0.5;
};

/// One event of a shown secondary-network ad, at a time after the show call.
struct PlacementShowEvent {
  enum class Kind { Start, Click, Complete, Failure };
  Kind kind = Kind::Start;
  double at = 0;
  ShowCompletionState state = ShowCompletionState::Completed;  // Complete
  ShowError error = ShowError::InternalError;                  // Failure
  std::string message;

  static PlacementShowEvent make(Kind kind, double time) {
    PlacementShowEvent e;
    e.kind = kind;
    e.at = time;
    return e;
  }
};

/// What the player does with one shown secondary-network ad.
struct PlacementShowStep {
  enum class Outcome { Completed, Skipped, Unknown, Failure };
  Outcome outcome = Outcome::Completed;
  double startAfter = 0.1;
  double duration = 5;  // start to completion
  ShowError error = ShowError::VideoPlayerError;
  std::string message = "The video could not be played";
  /// When not empty, used instead of the outcome; the network still ends a show once, so events
  /// after its first completion or failure are dropped.
  std::vector<PlacementShowEvent> events;

  std::vector<PlacementShowEvent> timeline() const;
};

struct PlacementScript {
  StepList<PlacementLoadStep> loads;
  StepList<PlacementShowStep> shows;
};

struct SecondaryScript {
  bool initializeSucceeds = true;
  InitializationError initializeError = InitializationError::InternalError;
  std::string initializeMessage = "Initialization failed";
  double initializeLatency = 0.5;
  /// Placements not named below behave like this one.
  PlacementScript defaults;
  std::map<std::string, PlacementScript> placements;
  /// The script of one placement (a copy of the defaults on first use).
  PlacementScript& placement(const std::string& id);
};

/// The whole behaviour of both networks.
struct AdsScript {
  PrimaryScript primary;
  SecondaryScript secondary;
};

/// Reads a behaviour document. On a problem: nullopt, and error names the JSON path and the fault.
std::optional<AdsScript> parseAdsScript(const nlohmann::json& document, std::string& error);
/// Reads a behaviour file. On a problem: nullopt, and error names the file, the JSON path and the fault.
std::optional<AdsScript> loadAdsScript(const std::filesystem::path& file, std::string& error);

}  // namespace sdk
