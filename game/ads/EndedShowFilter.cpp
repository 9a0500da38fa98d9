/*
 * Remembers the highest show serial that has ended and rejects events up to it: after show 3 ends,
 * events of 2 or 3 are late, and 4 is current.
 */
#include "game/ads/EndedShowFilter.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "sdk/ads/PrimaryNetwork.h"

bool EndedShowFilter::ended(const sdk::FullScreenAd& ad, const char* logName, const char* event) const {
  uint64_t show = ad.eventShow();
  if (show == 0 || show > lastEnded_) return false;
  engine::Debug::Log(std::string(logName) + " ignored a late " + event + " event of show " + std::to_string(show) +
                     ", which has already ended.");
  return true;
}

void EndedShowFilter::end(const sdk::FullScreenAd& ad) { lastEnded_ = std::max(lastEnded_, ad.eventShow()); }
