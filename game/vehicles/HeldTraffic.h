#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "sdk/vehicles/WaypointFollower.h"

/// The traffic vehicles one blocker has paused. A blocker that is switched off or destroyed sends
/// no end of contact, so it lets go of what it holds itself; otherwise a car stopped by an enemy
/// that dies in the lane, or by the hero who gets into a car, would wait there for good.
class HeldTraffic {
 public:
  HeldTraffic() { held_.reserve(4); }

  void hold(WaypointFollower& follower) {
    follower.pause(0);
    for (const auto& r : held_)
      if (r.get() == &follower) return;
    held_.emplace_back(&follower);
  }

  void release(WaypointFollower& follower) {
    follower.resume();
    std::erase_if(held_, [&](const engine::Ref<WaypointFollower>& r) { return !r.get() || r.get() == &follower; });
  }

  /// Drives on every vehicle still held (those destroyed meanwhile are skipped).
  void releaseAll() {
    for (const auto& r : held_)
      if (auto* f = r.get()) f->resume();
    held_.clear();
  }

  size_t count() const { return held_.size(); }

 private:
  std::vector<engine::Ref<WaypointFollower>> held_;
};
