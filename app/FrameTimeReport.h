#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace app {

/// The wall time of every headless frame (the main thread's work, not the waits that keep
/// headless runs identical), and a summary a run is judged by: median, 99th percentile, worst,
/// and every frame over the stall limit with the scene it ended in.
class FrameTimeReport {
 public:
  /// A frame longer than this is a visible stall on a phone at 60 fps with room to spare.
  static constexpr double kStallMilliseconds = 8.0;

  /// Keeps room for frames up front, so that the measuring itself allocates nothing.
  explicit FrameTimeReport(int expectedFrames);
  void addFrame(double milliseconds, int sceneIndex);
  /// "stickcity: frame times over N frames: median ... ms, p99 ... ms, worst ... ms (frame K),
  /// F frames per second", then one line per stall.
  void print(std::ostream& out) const;

 private:
  struct Frame {
    double milliseconds;
    int scene;
  };
  std::vector<Frame> frames_;
};

}  // namespace app
