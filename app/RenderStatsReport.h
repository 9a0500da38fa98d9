#pragma once

#include <ostream>

namespace app {

/// Sums what each drawn frame cost, after a warm-up (shaders compiled, still shapes baked),
/// and prints the averages a run is judged by: wall time per frame, the CPU time spent
/// building and submitting draws, and draw calls.
class RenderStatsReport {
 public:
  static constexpr int kWarmupFrames = 60;

  void addFrame(double frameMilliseconds, double submitMilliseconds, int drawCalls);
  /// One line: "stickcity: render stats over N frames at WxH: ..."; a note when too few frames ran.
  void print(std::ostream& out, int width, int height) const;

 private:
  int seen_ = 0, counted_ = 0;
  double frame_ = 0, submit_ = 0, submitMax_ = 0, drawCalls_ = 0;
};

}  // namespace app
