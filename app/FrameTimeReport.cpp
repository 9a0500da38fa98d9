/*
 * Collects one time and scene per frame and condenses them into a summary line plus a line for
 * each stall. Frames stay in the order they ran; print sorts a copy for the percentiles.
 */
#include "app/FrameTimeReport.h"

#include <algorithm>
#include <cstdio>

namespace app {

// A negative count is raised to 0 before the cast, which would otherwise turn it into a huge size.
FrameTimeReport::FrameTimeReport(int expectedFrames) { frames_.reserve(static_cast<size_t>(std::max(0, expectedFrames))); }

void FrameTimeReport::addFrame(double milliseconds, int sceneIndex) { frames_.push_back({milliseconds, sceneIndex}); }

void FrameTimeReport::print(std::ostream& out) const {
  if (frames_.empty()) {
    out << "stickcity: frame times: no frames ran\n";
    return;
  }
  std::vector<double> sorted;
  sorted.reserve(frames_.size());
  for (const Frame& f : frames_) sorted.push_back(f.milliseconds);
  std::sort(sorted.begin(), sorted.end());
  // Rounds down to an existing frame: with 600 frames the median is index 299 (299.5) and p99
  // index 593 (593.01).
  auto at = [&sorted](double share) { return sorted[static_cast<size_t>(share * static_cast<double>(sorted.size() - 1))]; };
  double total = 0;
  for (double f : sorted) total += f;
  // Searches the unsorted list because the frame's number is needed; among equals the first wins.
  size_t worst = 0;
  for (size_t i = 1; i < frames_.size(); ++i)
    if (frames_[i].milliseconds > frames_[worst].milliseconds) worst = i;
  char line[256];
  std::snprintf(line, sizeof line,
                "stickcity: frame times over %zu frames: median %.3f ms, p99 %.3f ms, worst %.3f ms (frame %zu), "
                "%.0f frames per second\n",
                frames_.size(), at(0.5), at(0.99), frames_[worst].milliseconds, worst + 1,
                total > 0 ? 1000.0 * static_cast<double>(frames_.size()) / total : 0.0);
  out << line;
  for (size_t i = 0; i < frames_.size(); ++i) {
    // Exactly 8 ms is not yet a stall.
    if (frames_[i].milliseconds <= kStallMilliseconds) continue;
    std::snprintf(line, sizeof line, "stickcity: frame %zu took %.3f ms (over %.0f ms), ending in scene %d\n", i + 1,
                  frames_[i].milliseconds, kStallMilliseconds, frames_[i].scene);
    out << line;
  }
}

}  // namespace app
