#pragma once

#include <cstdint>

namespace sdk {
class FullScreenAd;
}

/// Tells the events of an ad's show in progress from late or repeated ones of a show that has
/// already ended: an ad that failed to open is offered again as the same object, and an event the
/// earlier show sends after that must not move the later show's state.
class EndedShowFilter {
 public:
  /// True, after logging one line naming the ad and the event, when the event ad is delivering
  /// belongs to a show whose end was already taken. An event delivered outside a show counts as
  /// current.
  bool ended(const sdk::FullScreenAd& ad, const char* logName, const char* event) const;
  /// Takes the show of the event ad is delivering as ended.
  void end(const sdk::FullScreenAd& ad);

 private:
  uint64_t lastEnded_ = 0;  // a show's serial grows with every show of the ad
};
