#include "app/FrameTimeReport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(FrameTimeReportTest, GivesThePercentilesTheWorstAndEveryStallWithItsScene) {
  app::FrameTimeReport report(200);
  for (int i = 0; i < 200; ++i) report.addFrame(i == 150 ? 12.5 : (i == 40 ? 8.0 : 1.0 + 0.001 * i), i < 100 ? 2 : 5);
  std::ostringstream out;
  report.print(out);
  // Of 200 frames the 99th percentile is the 198th shortest: two long frames do not move it.
  EXPECT_EQ(out.str(),
            "stickcity: frame times over 200 frames: median 1.100 ms, p99 1.199 ms, worst 12.500 ms (frame 151), "
            "840 frames per second\n"
            "stickcity: frame 151 took 12.500 ms (over 8 ms), ending in scene 5\n")
      << "8 ms itself is no stall";
}

TEST(FrameTimeReportTest, NoFramesSaysSo) {
  std::ostringstream out;
  app::FrameTimeReport(0).print(out);
  EXPECT_EQ(out.str(), "stickcity: frame times: no frames ran\n");
}

}  // namespace
