/*
 * Keeps running totals per frame and divides them only when printing, so adding a frame costs just
 * a few additions.
 */
#include "app/RenderStatsReport.h"

#include <algorithm>
#include <cstdio>

namespace app {

void RenderStatsReport::addFrame(double frameMilliseconds, double submitMilliseconds, int drawCalls) {
  // The first 60 calls only raise seen_; call 61 is the first to count.
  if (++seen_ <= kWarmupFrames) return;
  ++counted_;
  frame_ += frameMilliseconds;
  submit_ += submitMilliseconds;
  submitMax_ = std::max(submitMax_, submitMilliseconds);
  drawCalls_ += drawCalls;
}

void RenderStatsReport::print(std::ostream& out, int width, int height) const {
  // This return also keeps the averages below from dividing by zero.
  if (counted_ == 0) {
    out << "stickcity: render stats need more than " << kWarmupFrames << " frames (the warm-up); ran " << seen_ << "\n";
    return;
  }
  double n = counted_;
  char line[256];
  std::snprintf(line, sizeof line,
                "stickcity: render stats over %d frames at %dx%d: frame %.2f ms, draw submission %.3f ms CPU "
                "(worst %.3f ms), %.1f draw calls per frame\n",
                counted_, width, height, frame_ / n, submit_ / n, submitMax_, drawCalls_ / n);
  out << line;
}

}  // namespace app
