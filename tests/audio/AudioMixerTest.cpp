/*
 * Drives the mixer without a sound device by pulling blocks of samples into a buffer and looking
 * at their peaks. Voices are started, changed and stopped by an id the caller picks, and they move
 * on as blocks are mixed. The voice counts are read after a mix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"

using namespace engine;

namespace {

float peakOf(const std::vector<float>& buffer) {
  float p = 0;
  for (float s : buffer) p = std::max(p, std::fabs(s));
  return p;
}

class AudioMixerTest : public testing::Test {
 protected:
  // Gives interleaved stereo, two floats per frame at 48000 frames a second. The 99 is far out of
  // range, so samples the mixer fails to write show up in the peak.
  std::vector<float> mix(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
    mixer.mix(out.data(), frames, 2, 48000);
    return out;
  }
  AudioMixer mixer;
};

TEST_F(AudioMixerTest, SilenceWithoutVoices) {
  EXPECT_EQ(peakOf(mix(512)), 0.0f) << "the buffer is cleared, not left as it was";
}

TEST_F(AudioMixerTest, AVoiceIsHeardOnBothChannelsUntilItsEnd) {
  AudioClipPtr clip = AudioClip::named("timerBeep");
  mixer.start(1, clip, 1.0f, false);
  auto out = mix(1024);
  EXPECT_GT(peakOf(out), 0.2f);
  // Frame 100 lies at index 100 * 2 = 200 for the left channel and 201 for the right.
  EXPECT_EQ(out[200], out[201]) << "left and right carry the same mono sample";
  int framesLeft = static_cast<int>(clip->length() * 48000) + 10;
  mix(framesLeft);
  EXPECT_EQ(mixer.activeVoices(), 0u);
  EXPECT_EQ(peakOf(mix(256)), 0.0f);
}

TEST_F(AudioMixerTest, LoopingVoicesGoOnAndStopOnRequest) {
  mixer.start(7, AudioClip::named("inCar"), 0.8f, true);
  mix(48000 * 3);
  EXPECT_EQ(mixer.activeVoices(), 1u);
  EXPECT_GT(peakOf(mix(1024)), 0.1f);
  mixer.stop(7);
  EXPECT_EQ(peakOf(mix(256)), 0.0f);
  EXPECT_EQ(mixer.activeVoices(), 0u);
}

TEST_F(AudioMixerTest, VolumeScalesAndManyVoicesStayInRange) {
  mixer.start(1, AudioClip::named("inCar"), 1.0f, true);
  float loud = peakOf(mix(4410));
  mixer.setVolume(1, 0.25f);
  float quiet = peakOf(mix(4410));
  // A quarter of the volume is held to less than half the peak, because the two blocks come from
  // different parts of the clip.
  EXPECT_LT(quiet, loud * 0.5f);
  // Ten more voices of the same clip start together, so their samples add up in step and the sum
  // has to be kept within 1.0.
  for (uint64_t id = 2; id < 12; ++id) mixer.start(id, AudioClip::named("inCar"), 1.0f, true);
  EXPECT_LE(peakOf(mix(4410)), 1.0f);
}

TEST_F(AudioMixerTest, RestartingAVoiceIdReplacesIt) {
  mixer.start(3, AudioClip::named("tornado"), 1.0f, true);
  mixer.start(3, AudioClip::named("tornado"), 1.0f, true);
  mix(64);
  EXPECT_EQ(mixer.activeVoices(), 1u);
  mixer.stopAll();
  mix(64);
  EXPECT_EQ(mixer.activeVoices(), 0u);
}

}  // namespace
