/*
 * Checks the synthesised clips by their samples: length, loudness and, for looping sounds, the
 * seam between the last sample and the first. Clips are fetched by name, and asking twice gives
 * the same object. An unknown name gives null and a log line.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

using namespace engine;

namespace {

struct ClipCase {
  const char* name;
  float minSeconds;
  float maxSeconds;
};

class BuiltInClip : public testing::TestWithParam<ClipCase> {};

TEST_P(BuiltInClip, IsAudibleAndShortEnough) {
  AudioClipPtr clip = AudioClip::named(GetParam().name);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), GetParam().name);
  EXPECT_GE(clip->length(), GetParam().minSeconds);
  EXPECT_LE(clip->length(), GetParam().maxSeconds);
  EXPECT_GT(clip->peak(), 0.1f);
  EXPECT_LE(clip->peak(), 1.0f);
  double energy = 0;
  for (float s : clip->samples()) energy += s * s;
  // Root mean square, which a lone click cannot pass: one sample of 1.0 in 10000 silent frames has
  // a peak of 1.0 but gives sqrt(1 / 10000) = 0.01.
  EXPECT_GT(std::sqrt(energy / clip->frames()), 0.02) << "mostly silent";
}

INSTANTIATE_TEST_SUITE_P(Synthesised, BuiltInClip,
                         testing::Values(ClipCase{"coin", 0.1f, 0.6f}, ClipCase{"button", 0.03f, 0.2f},
                                         ClipCase{"timerBeep", 0.05f, 0.4f}, ClipCase{"hit", 0.05f, 0.5f},
                                         ClipCase{"tornado", 1.0f, 4.0f}, ClipCase{"inCar", 0.5f, 2.0f},
                                         ClipCase{"menuMusic", 6.0f, 20.0f}, ClipCase{"levelMusic", 6.0f, 20.0f}),
                         [](const auto& name) { return std::string(name.param.name); });

TEST(AudioClip, NamedClipsAreMadeOnceAndShared) {
  // Compares the addresses, as two equal copies would not do.
  EXPECT_EQ(AudioClip::named("coin").get(), AudioClip::named("coin").get());
}

TEST(AudioClip, UnknownNameIsLoggedAndGivesNoClip) {
  LogCapture log;
  EXPECT_EQ(AudioClip::named("trumpet"), nullptr);
  EXPECT_TRUE(log.has("Audio: no built-in clip named 'trumpet'"));
}

TEST(AudioClip, LoopingClipsJoinWithoutAJump) {
  // The engine and tornado sounds loop; a seam would click every cycle.
  for (const char* name : {"inCar", "tornado", "menuMusic", "levelMusic"}) {
    // When a loop wraps, the last sample is followed directly by the first, so these two must
    // nearly agree.
    AudioClipPtr clip = AudioClip::named(name);
    const auto& s = clip->samples();
    EXPECT_LT(std::fabs(s.back() - s.front()), 0.05f) << name;
  }
}

}  // namespace
